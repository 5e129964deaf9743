#pragma once

#include <memory>
#include <string>
#include <vector>

namespace dg {

class Camera;
class GameObject;
class MainModule;
class PointerSystem;
class Prefab;
class Scene;
class Transform;

// The arrows at the screen's edge: an opponent's (its module count on a red badge) and a
// boss's (a larger dark red badge that says BOSS).
class PointerPrefabs {
public:
    PointerPrefabs();
    ~PointerPrefabs();
    const Prefab& Arrow() const { return *arrow_; }
    const Prefab& BossArrow() const { return *bossArrow_; }

private:
    std::unique_ptr<Prefab> arrow_;
    std::unique_ptr<Prefab> bossArrow_;
};

// The scene's pointer system and the canvas its arrows sit on (under the HUD, so the level
// bar and coins stay readable over an arrow).
PointerSystem& AddPointerSystem(Scene& scene, const PointerPrefabs& prefabs, Transform& player,
                                Camera& camera);

// An opponent's craft gets its arrow and a name plate with one of `names`.
void MarkCraft(Scene& scene, MainModule& craft, const std::vector<std::string>& names);

// A boss body gets the boss arrow and a plate that says BOSS; `height` is where the plate
// floats over the body.
void MarkBoss(Scene& scene, GameObject& boss, float height);

}  // namespace dg
