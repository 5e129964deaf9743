#pragma once

#include "platform/math/color.h"
#include "platform/scene/component.h"

namespace dg {

class MobHandler;

// The body of a mob: a pooled copy of its kind's template, carried by a MobHandler while the
// mob lives. It holds the kind's parameters, the hit blink, what the mob leaves when it dies
// and its reaction to leaving the active box.
class MobBehaviour : public Component {
    DG_COMPONENT(MobBehaviour)
public:
    static constexpr const char* RESET = "Reset";

    // Template settings.
    float colliderRadius = 0.5f;
    bool playerDirection = true;

    float ColliderRadius() const { return colliderRadius; }
    float Health() const { return health_; }
    float Damage() const { return damage_; }
    float Experience() const { return experience_; }
    bool IsPlayerDirection() const { return playerDirection; }

    // At every spawn, with the enemy row's values: clears the outline and puts the body at the
    // handler's origin.
    void Initialize(float health, float damage, float experience);
    void Blink();

    virtual void UpdateBehaviour(float /*delta*/) {}
    // True for bodies whose UpdateBehaviour does something (override both together): the
    // handlers of the others skip the call, which for a crowd of plain mobs is most of them.
    virtual bool UpdatesEachFrame() const { return false; }
    // Drops an experience orb carrying the body's experience.
    virtual void Die();
    // Sets the "Reset" trigger on the first animation controller of the body.
    virtual void OnBordersExit();

    // The handler carrying this body: its parent while the mob lives.
    MobHandler* Handler() const;

protected:
    float health_ = 0.0f;
    float damage_ = 0.0f;
    float experience_ = 0.0f;
    // The blink's outline is white throughout: only its alpha is kept.
    float blinkAlpha_ = 1.0f;
    RoutineHandle blinkRoutine_;

private:
    Routine Blinks();
};

}  // namespace dg
