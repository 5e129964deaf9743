#pragma once

// Free mob handlers for scenes that place mobs by hand. A handler's contact sphere is its row
// in a movement system's block, so such handlers come from a system of their own: without a
// craft or speeds its job leaves them where they are put.

#include <gtest/gtest.h>

#include <vector>

#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/mob_pool.h"
#include "platform/scene/game_object.h"
#include "platform/scene/prefab.h"
#include "platform/scene/scene.h"

namespace dg::test {

class MobSlots {
public:
    static constexpr int SLOTS = 64;

    // The next free handler, activated (its row enabled), at `at`.
    MobHandler& Take(Scene& scene, const Prefab& handlerTemplate, Vector3 at = {}) {
        if (!system_) {
            system_ = &scene.CreateObject("MobSlots").AddComponent<MobMovingSystem>();
            for (int i = 0; i < SLOTS; ++i)
                system_->MobCreated(scene.Instantiate(handlerTemplate));
            system_->StartMoving();
        }
        system_->GetHandlers(1, free_);
        if (free_.empty()) {
            ADD_FAILURE() << "all " << SLOTS << " test mob slots are taken";
            std::abort();
        }
        MobHandler& handler = *free_.front().mobHandler;
        handler.MoveTo(at);
        return handler;
    }
    MobMovingSystem* System() const { return system_; }

private:
    MobMovingSystem* system_ = nullptr;
    std::vector<MobData> free_;
};

// Fills `handler` with a body from `pool` as the wave manager does: an ordinary kind's as data
// (drawn as the handler's row), any other's as an object under the handler.
inline void Carry(MobHandler& handler, MobPool& pool, float health, float damage,
                  float experience) {
    handler.idle = false;
    if (const MobKind* kind = pool.Ordinary()) {
        EXPECT_TRUE(pool.TakeBody());
        handler.SetOrdinaryBody(pool, health, damage, experience);
        handler.UpdateCollider(kind->colliderRadius);
        return;
    }
    MobBehaviour* body = pool.Pop();
    if (!body) {
        ADD_FAILURE() << "the pool has no idle body";
        std::abort();
    }
    body->Initialize(health, damage, experience);
    handler.SetPool(&pool);
    handler.SetBehaviour(body);
    handler.UpdateCollider(body->ColliderRadius());
    body->transform().SetParent(&handler.transform(), false);
}

}  // namespace dg::test
