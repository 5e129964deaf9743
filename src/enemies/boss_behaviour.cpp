/*
 * Scatters a boss's loot where it dies and gives the concrete bosses their aiming and moving
 * helpers. WalkToward chains DirectionTo into MoveHandler, so a step moves the parent object and
 * the body follows as its child. The player and the animator are looked up again on each call, so
 * a missing one is simply skipped or returned as null.
 */
#include "enemies/boss_behaviour.h"

#include "enemies/experience_drop.h"
#include "enemies/mob_handler.h"
#include "platform/render/animator.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "ship/player_controller.h"

namespace dg {

void BossBehaviour::Die() {
    const Vector3 at = transform().Position();
    Random& random = engine().random();
    // Each within a unit of the boss, at its height.
    auto place = [&](const Prefab* templ) {
        // The height is dropped, so the offset is at most 1 long and may be shorter: (0.6, 0.8, 0)
        // becomes (0.6, 0, 0). A null template still uses up one draw.
        const Vector3 v = random.OnUnitSphere();
        if (templ) scene().Instantiate(*templ, at + Vector3{v.x, 0.0f, v.z});
        return templ != nullptr;
    };
    if (!place(chest)) {
        if (ExperienceDrop* drop = scene().Service<ExperienceDrop>()) drop->Drop(at, experience_);
    }
    place(heal);
    place(magnet);
}

Transform* BossBehaviour::FindPlayer() const {
    PlayerController* player = scene().FindObjectOfType<PlayerController>();
    return player ? &player->transform() : nullptr;
}

Vector3 BossBehaviour::DirectionTo(const Transform& target) const {
    const Transform* handler = transform().Parent();
    const Vector3 from = handler ? handler->Position() : transform().Position();
    Vector3 d = target.Position() - from;
    d.y = 0.0f;
    // Normalizing a near-zero vector would be meaningless; zero makes WalkToward stand still.
    return d.Magnitude() > 0.00001f ? d.Normalized() : Vector3::Zero();
}

void BossBehaviour::WalkToward(const Transform& target, float step) {
    MoveHandler(DirectionTo(target) * step);
}

void BossBehaviour::MoveHandler(Vector3 offset) {
    // Through the handler, which keeps its contact row where it is.
    if (MobHandler* handler = Handler()) {
        handler->KnockBack(offset);
    } else if (Transform* parent = transform().Parent()) {
        parent->SetPosition(parent->Position() + offset);
    }
}

void BossBehaviour::SetTrigger(const char* name) {
    if (Animator* animator = gameObject().GetComponentInChildren<Animator>())
        animator->SetTrigger(name);
}

}  // namespace dg
