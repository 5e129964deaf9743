#pragma once

#include <array>
#include <vector>

#include "interface/pointer_info.h"
#include "platform/math/color.h"
#include "platform/math/plane.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

class Camera;
class Pointer;
class PointerUI;
class Prefab;
class Transform;

// Where one craft's arrow goes, given the six planes of the view and the player's position.
struct PointerPlacement {
    bool visible = false;  // the craft lies outside the view
    Vector3 world{};       // the point on the line to the craft just inside the view's edge
};

// The scene's arrows: one per tracked craft, made from the ordinary or the boss template
// under `arrowsParent` and moved every frame to where the line from the player to its craft
// leaves the camera's view. A scene service: a later one replaces and destroys the earlier.
class PointerSystem : public Component {
    DG_COMPONENT(PointerSystem)
public:
    // How far along the way to the view's edge an arrow sits: a little inside, so it is
    // seen whole.
    static constexpr float EDGE_FRACTION = 0.85f;

    const Prefab* pointerUITemplate = nullptr;
    const Prefab* bossPointerTemplate = nullptr;
    Transform* arrowsParent = nullptr;
    Transform* player = nullptr;
    Camera* cam = nullptr;
    // Screen pixels an arrow keeps from the view's border, so that its badge and head are seen
    // whole even where the line leaves the view close to the craft's own screen point.
    float margin = 90.0f;
    // Kept from the top instead: the HUD's band (level bar, pause, coins) would hide an arrow.
    float topMargin = 400.0f;
    // Centre to centre, the least distance between two arrows: a badge with its rim and head is
    // about this wide, so crafts in nearly one direction get arrows side by side.
    float spacing = 150.0f;
    // Screens between runs (the menu, the shops): while one is open no arrow shows, since the
    // arrows point the run's way and would sit under or beside the screen's own boxes.
    std::vector<Ref<GameObject>> hiddenUnder;

    void Awake() override;
    void OnDestroy() override;
    void LateUpdate() override;

    void Add(Pointer& pointerObject);
    void Remove(const Pointer& pointerObject);
    void UpdateInfo(const Pointer& pointer, int count);
    void UpdateColor(const Pointer& pointer, Color color);

    const std::vector<PointerInfo>& Pointers() const { return pointers_; }

    // The ray from `from` toward `to` against the view's planes (their normals point inward).
    static PointerPlacement Place(const std::array<Plane, 6>& planes, Vector3 from, Vector3 to);

private:
    PointerInfo* Find(const Pointer& pointer);

    struct Shown {
        PointerUI* ui;
        float degrees;
    };

    std::vector<PointerInfo> pointers_;
    // This frame's arrows on screen and their points, kept to spare a frame's allocations.
    std::vector<Shown> shown_;
    std::vector<Vector2> points_;
};

}  // namespace dg
