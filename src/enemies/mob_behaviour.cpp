/*
 * Resets a pooled body at each spawn, runs its hit blink as a routine and supplies the default
 * death drop and border reaction. The handler is looked up through the parent on each call, so the
 * answer follows the body when it is re-parented.
 */
#include "enemies/mob_behaviour.h"

#include "enemies/experience_drop.h"
#include "enemies/mob_handler.h"
#include "platform/render/animator.h"
#include "platform/render/outline.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void MobBehaviour::Initialize(float health, float damage, float experience) {
    health_ = health;
    damage_ = damage;
    experience_ = experience;
    blinkAlpha_ = 1.0f;
    if (Outline* outline = GetComponent<Outline>()) outline->outlineColor = Color{0, 0, 0, 0};
    transform().SetLocalPosition(Vector3::Zero());
}

void MobBehaviour::Blink() {
    if (!gameObject().ActiveSelf()) return;
    // A new hit restarts the flash; without the stop, two routines would write the same alpha.
    StopRoutine(blinkRoutine_);
    blinkRoutine_ = StartRoutine(Blinks());
}

Routine MobBehaviour::Blinks() {
    Outline* outline = GetComponent<Outline>();
    constexpr float SPEED = 8.0f;
    blinkAlpha_ = 0.0f;
    // Unclamped on purpose: the last step may overshoot 1 or dip below 0.
    while (blinkAlpha_ < 1.0f) {
        // At 8 per second each ramp takes about 0.125 s, so a full blink lasts roughly a quarter
        // of a second.
        blinkAlpha_ += time().deltaTime * SPEED;
        if (outline) outline->outlineColor = Color{1.0f, 1.0f, 1.0f, blinkAlpha_};
        co_await NextFrame();
    }
    while (blinkAlpha_ > 0.0f) {
        blinkAlpha_ -= time().deltaTime * SPEED;
        if (outline) outline->outlineColor = Color{1.0f, 1.0f, 1.0f, blinkAlpha_};
        co_await NextFrame();
    }
}

void MobBehaviour::Die() {
    if (ExperienceDrop* drop = scene().Service<ExperienceDrop>())
        drop->Drop(transform().Position(), experience_);
}

void MobBehaviour::OnBordersExit() {
    if (Animator* animator = gameObject().GetComponentInChildren<Animator>()) {
        animator->SetTrigger(RESET);
    }
}

MobHandler* MobBehaviour::Handler() const {
    Transform* parent = transform().Parent();
    // Null without a parent or when the parent has no MobHandler, so callers must check.
    return parent ? parent->gameObject().GetComponent<MobHandler>() : nullptr;
}

}  // namespace dg
