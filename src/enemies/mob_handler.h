#pragma once

#include <string_view>

#include "enemies/mob_behaviour.h"
#include "enemies/mob_kind.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/event.h"

namespace dg {

class MobMovingSystem;
class MobPool;
struct PhysicsHit;

// One of the fixed set of mob carriers moved by the MobMovingSystem. While busy it carries a
// body and owns the mob's health, contact damage, hits, knock-back and death. Its contact
// sphere is its slot's row in the MobMovingSystem's block, kept in step with it here. A body
// of an ordinary kind (MobKind) is plain data kept here and drawn as the slot's row of the
// system's MeshRows; any other body is an object, the handler's child.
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
    // Carrying (or last carried) an ordinary body: the kind is its pool's.
    bool ordinary_ = false;

public:
    Event<float, float> OnDamageCollected;  // (amount, remaining health), after every hit
    Event<> OnDestroyed;                    // after every death or silent removal

    // The body object; null for an ordinary body (see Ordinary).
    MobBehaviour* Behaviour() const { return behaviour_.get(); }
    // The ordinary body's kind; null while the body is an object or the handler carries none.
    const MobKind* Ordinary() const;
    float CurrentHealth() const { return health_; }
    // The body's contact damage and the experience its orb carries.
    float Damage() const;
    float Experience() const;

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
    // Carries a body of the ordinary pool `pool` (already taken from it with TakeBody) with the
    // enemy row's values: drawn from the spawn on, given back to the pool at the death.
    void SetOrdinaryBody(MobPool& pool, float health, float damage, float experience);
    void SetPool(MobPool* pool);
    // The system that holds its row, and the row (its slot).
    void SetMovement(MobMovingSystem* movement, int row);
    void UpdateCollider(float radius);

private:
    void ReturnBody();
    // What a body object's Die and OnBordersExit do, for an ordinary body.
    void DropOrb();
    void OrdinaryBordersExit(const MobKind& kind);

    float health_ = 0.0f;
    float damage_ = 0.0f;      // an ordinary body's
    float experience_ = 0.0f;  // an ordinary body's
    float cooldown_ = 0.0f;
    int row_ = -1;
    Ref<MobMovingSystem> movement_;
    Ref<MobPool> pool_;
    Ref<MobBehaviour> behaviour_;
};

}  // namespace dg
