#pragma once

#include <string_view>

#include "enemies/mob_behaviour.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class MobMovingSystem;
class MobPool;
struct PhysicsHit;

// One of the fixed set of mob carriers moved by the MobMovingSystem. While busy it carries a
// body (a child) and owns the mob's health, contact damage, hits, knock-back and death. Its
// contact sphere is its slot's row in the MobMovingSystem's block, kept in step with it here.
class MobHandler : public Component {
    DG_COMPONENT(MobHandler)
public:
    float contactCooldown = 0.3f;  // template setting: seconds between two contact hits
    // The contact radius until the first body sets its own.
    static constexpr float START_RADIUS = 0.5f;

    // True while no living mob is carried (the handler is free).
    bool idle = true;

private:
    // The body's UpdatesEachFrame, read once when it is set. Declared here, in the padding
    // after `idle`: with it among the other private fields every handler took a larger heap
    // block.
    bool updatesBehaviour_ = false;

public:
    Event<float, float> OnDamageCollected;  // (amount, remaining health), after every hit
    Event<> OnDestroyed;                    // after every death or silent removal

    MobBehaviour* Behaviour() const { return behaviour_.get(); }
    float CurrentHealth() const { return health_; }

    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;
    // One step's contact of its row with `other` (the row's listener calls it).
    void ContactStay(const PhysicsHit& other);

    // A hit from a weapon or bonus; ignored while the handler is free.
    // `source`: the kind of module that dealt it, for the run's tally (empty: nobody's).
    void DecreaseHealth(float amount, std::string_view source = {});
    // Moves the handler by `direction` at once.
    void KnockBack(Vector3 direction);
    // Puts the handler at `at` at once.
    void MoveTo(Vector3 at);
    void BordersExit();
    // Frees the handler and pools the body without popup, effect or drop.
    void SilentDestroy();
    void SetBehaviour(MobBehaviour* behaviour);
    void SetPool(MobPool* pool);
    // The system that holds its row, and the row (its slot).
    void SetMovement(MobMovingSystem* movement, int row);
    void UpdateCollider(float radius);

private:
    void ReturnBody();

    float health_ = 0.0f;
    float cooldown_ = 0.0f;
    int row_ = -1;
    Ref<MobMovingSystem> movement_;
    Ref<MobPool> pool_;
    Ref<MobBehaviour> behaviour_;
};

}  // namespace dg
