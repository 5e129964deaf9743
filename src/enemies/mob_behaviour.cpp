#include "enemies/mob_behaviour.h"

#include "enemies/mob_handler.h"
#include "platform/render/animator.h"
#include "platform/render/outline.h"
#include "platform/scene/game_object.h"
#include "progression/experience_pool.h"

namespace dg {

void MobBehaviour::Initialize(float health, float damage, float experience) {
    _health = health;
    _damage = damage;
    _experience = experience;
    _outlineColor = Color{1.0f, 1.0f, 1.0f, 1.0f};
    if (Outline* outline = GetComponent<Outline>()) outline->outlineColor = Color{0, 0, 0, 0};
    transform().SetLocalPosition(Vector3::zero());
}

void MobBehaviour::Blink() {
    if (!gameObject().ActiveSelf()) return;
    StopRoutine(_blinkRoutine);
    _blinkRoutine = StartRoutine(Blinks());
}

Routine MobBehaviour::Blinks() {
    Outline* outline = GetComponent<Outline>();
    constexpr float kSpeed = 8.0f;
    _outlineColor.a = 0.0f;
    // Unclamped on purpose: the last step may overshoot 1 or dip below 0.
    while (_outlineColor.a < 1.0f) {
        _outlineColor.a += time().deltaTime * kSpeed;
        if (outline) outline->outlineColor = _outlineColor;
        co_await NextFrame();
    }
    while (_outlineColor.a > 0.0f) {
        _outlineColor.a -= time().deltaTime * kSpeed;
        if (outline) outline->outlineColor = _outlineColor;
        co_await NextFrame();
    }
}

void MobBehaviour::Die() {
    ExperiencePool* pool = ExperiencePool::instance.get();
    if (!pool) return;
    ExperienceObject* orb = pool->Pop();
    if (!orb) return;
    orb->SetLevel(_experience);
    orb->transform().SetPosition(transform().Position());
}

void MobBehaviour::OnBordersExit() {
    if (Animator* animator = gameObject().GetComponentInChildren<Animator>()) {
        animator->SetTrigger(RESET);
    }
}

MobHandler* MobBehaviour::Handler() const {
    Transform* parent = transform().Parent();
    return parent ? parent->gameObject().GetComponent<MobHandler>() : nullptr;
}

}  // namespace dg
