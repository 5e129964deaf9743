#pragma once

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace dg {

class BulletSystem;
class GunModule;
class Soldier;

namespace bench {

// Keeps a heavy fight's worth of bullets in the air around the craft it sits on: at the end of
// every frame it tops the flight up to `Target` records through the bullet system's firing
// protocol, one soldier of the craft's guns after the other, each shot straight out of the
// soldier's muzzle along a fanned-out horizontal direction (as a forward turret fires with
// nothing near) with its gun's damage and knock-back. A shot that meets a mob hits it through
// the physics contacts; one that meets nothing is retired by the records' ageing.
//
// Every shot draws its visual from one pool (`Pool`); the frame world gives it the riflemen's
// plain one: a blast visual throws every mob around the point of impact a unit away, and
// thousands of blasts would clear the crowd off the craft and change the scene being
// measured. The guns' own shots keep their kinds.
//
// It fires after the frame's updates and the ageing pass, so every physics step meets the full
// flight. The guns keep firing on their own: the flight they add counts toward `Target`.
class Barrage : public Component {
    DG_COMPONENT(Barrage)
public:
    int target = 0;
    float speed = 8.0f;  // slower than a turret's shot, so a shot that meets nothing flies long
    int pool = 0;        // the bullet pool manager's index of the visuals
    Ref<BulletSystem> bullets;

    void Start() override;
    void LateUpdate() override;

    // Records in flight, whoever fired them.
    int InFlight() const;
    // Shots the barrage has fired so far.
    int64_t Shots() const { return shots_; }

private:
    struct Muzzle {
        Ref<GunModule> gun;
        Ref<Soldier> soldier;
    };

    std::vector<Muzzle> muzzles_;
    size_t next_ = 0;
    float angle_ = 0.0f;
    int64_t shots_ = 0;
};

}  // namespace bench
}  // namespace dg
