#pragma once

#include <string>

#include "enemies/mob_behaviour.h"

namespace dg {

class Prefab;
class Transform;

// Base of every boss: a mob body that leaves a chest, a heal and a magnet where it dies
// instead of an orb. The boss manager recognises a boss by this class.
class BossBehaviour : public MobBehaviour {
    DG_COMPONENT(BossBehaviour)
public:
    // Authored loot. A boss without a chest template leaves its experience as an orb in the
    // chest's place.
    const Prefab* chest = nullptr;
    const Prefab* heal = nullptr;
    const Prefab* magnet = nullptr;
    // What the boss bar calls it; its class name when empty (analytics always use that).
    std::string title;

    bool UpdatesEachFrame() const override { return true; }
    void Die() override;

protected:
    // The player's craft (the object with the player's controller); none when there is none.
    Transform* FindPlayer() const;
    // The handler (the body's parent) moves toward `target` by `step`.
    void WalkToward(const Transform& target, float step);
    // Moves the handler by `offset`.
    void MoveHandler(Vector3 offset);
    // From the handler to `target` on the water plane; zero when they (nearly) coincide.
    Vector3 DirectionTo(const Transform& target) const;
    void SetTrigger(const char* name);
};

}  // namespace dg
