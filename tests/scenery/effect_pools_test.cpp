/*
 * Checks that a pooled death effect goes back to its pool once when it ends or is pushed by hand,
 * and that the newest ExplosionPool takes over as the scene's service.
 */
#include <gtest/gtest.h>

#include "enemies/enemy_scene.h"
#include "platform/render/particle_effect.h"
#include "scenery/explosion_pool.h"

namespace dg {
namespace {

using EffectPools = test::EnemyScene;

TEST_F(EffectPools, EffectReturnsToItsPoolWhenItSwitchesItselfOff) {
    AddEffectPools(0, 1, 0);
    ExplosionParticle* effect = deathsPool->Pop();
    ASSERT_NE(effect, nullptr);
    effect->SetPool(deathsPool);
    // The pool was built with one effect. When empty, Pop returns null and does not create
    // another.
    EXPECT_EQ(deathsPool->Pop(), nullptr);

    const float duration = effect->GetComponent<ParticleEffect>()->duration;
    Frames(static_cast<int>(duration / FRAME) + 2);
    EXPECT_FALSE(effect->gameObject().ActiveSelf());
    EXPECT_EQ(deathsPool->IdleCount(), 1);
    EXPECT_EQ(deathsPool->Pop(), effect);

    // Pushed by hand while active: its own OnDisable must not stack it a second time.
    effect->SetPool(deathsPool);
    deathsPool->Push(effect);
    EXPECT_EQ(deathsPool->IdleCount(), 1);
}

TEST_F(EffectPools, SecondExplosionPoolReplacesTheFirst) {
    auto make = [&] {
        return &Make<ExplosionPool>("ExplosionPool", [&](ExplosionPool& p) {
            p.count = 2;
            p.templ = &prefabs.ExplosionTemplate();
        });
    };
    ExplosionPool* first = make();
    EXPECT_EQ(scene().Service<ExplosionPool>(), first);
    // The raw pointer dangles once the first pool is destroyed, whereas the Ref turns false and
    // can still be asked.
    Ref<ExplosionPool> firstRef = first;
    ExplosionPool* second = make();
    EXPECT_EQ(scene().Service<ExplosionPool>(), second);
    Frames(1);
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(scene().Service<ExplosionPool>(), second);
    EXPECT_EQ(second->IdleCount(), 2);
}

}  // namespace
}  // namespace dg
