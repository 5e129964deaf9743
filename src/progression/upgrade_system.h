#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/prefab.h"
#include "progression/upgrade_data.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class Camera;
class GameObject;
class UpgradeGridPoint;
class UpgradeKit;
class UpgradeUnit;

// Spends every level the craft gains on one upgrade card: when idle and the luck wheel is
// closed it pauses the run and offers up to three cards; the chosen card heals, raises the
// craft's unique unit of that kind, or waits for a tap on a free grid point (a new module) or
// on a unit's level-up marker. The camera then shows the result for a second and the run
// resumes. Unique kinds at their last level are withdrawn from the draw until that unit
// leaves. Sits on the main module's object beside the experience system.
class UpgradeSystem : public Component {
    DG_COMPONENT(UpgradeSystem)
public:
    static constexpr float SHOW_SECONDS = 1.0f;
    static constexpr float SHOW_DISTANCE = 30.0f;
    static constexpr float CLEAR_RADIUS = 3.0f;
    static constexpr float CLEAR_PUSH = 2.5f;

    // Authored.
    const UpgradeKit* upgradeKit = nullptr;
    Ref<Camera> camera;  // taps are cast through it; its parent has the rig
    int32_t mask = 0;    // the layers a grid point looks for modules on
    const Prefab* upgradeParticle = nullptr;
    int32_t healAmount = 30;  // the heal card: percent of each module's stock health

    bool InUpgrading() const { return upgrading_; }

    // Placement without a pointer: while a card waits for its cell, a step moves the focus
    // over the open cells and level markers (x right, z ahead on the water) and Confirm places
    // on the focused one as a tap would. A gold ring shows the focus.
    bool InPlacement() const { return placing_; }
    // The second after a pick when the camera shows the result: paused, with no panel up.
    bool InShowing() const { return showing_; }
    void StepPlacement(Vector3 direction);
    void ConfirmPlacement();
    GameObject* FocusedTarget() const { return focused_.get(); }

    void Awake() override;
    void Start() override;
    void Update() override;

    void LevelUp(int32_t level);
    void DequeueLevel();
    void UpgradeSelected(const UpgradeData& upgrade);
    // One tap: the object to show, or null while nothing qualifying was hit.
    GameObject* UpgradeLogic(const UpgradeData& upgrade);
    // Places on a cell or raises the unit of a level marker; null when `target` is neither.
    GameObject* PlaceOn(const UpgradeData& upgrade, GameObject& target);
    GameObject* GeneratePart(const UpgradeData& upgrade, Vector3 position);
    void RemoveMobs();
    bool HasUnit(std::string_view type) const;
    // A level outside the card flow (the luck wheel): no pause, camera or panel change.
    void UpgradeUnit(dg::UpgradeUnit& unit);
    std::vector<dg::UpgradeUnit*> GetUpgradeUnits() const;
    void SetStartRestrictions(const dg::UpgradeUnit& upgradeUnit);
    void ModuleConnected(BaseModule* module, Side side);
    void ModuleDisconnected(BaseModule* module);

    const std::vector<const UpgradeData*>& Restricted() const { return restrictedUpgrades_; }
    size_t GridPointCount() const { return gridPoints_.size(); }

private:
    Routine UpgradeMode(const UpgradeData* upgrade, Ref<dg::UpgradeUnit> toUpgradeUnit);
    void Restrict(const UpgradeData& upgrade, bool hasUpgrades);
    void Effect(Vector3 at);
    const UpgradeKit& Kit() const;
    void AddGridPoints(GameObject& object);
    // The open cells and level markers of the placement, in a stable order.
    std::vector<GameObject*> PlacementTargets() const;
    void ShowFocusRing();

    std::vector<Ref<UpgradeGridPoint>> gridPoints_;
    std::vector<Ref<dg::UpgradeUnit>> upgradeUnits_;
    std::vector<const UpgradeData*> restrictedUpgrades_;  // may hold an entry more than once
    std::deque<int32_t> levels_;
    bool upgrading_ = false;
    bool placing_ = false;
    bool showing_ = false;
    bool confirm_ = false;
    Ref<GameObject> focused_;
    Ref<GameObject> focusRing_;
};

}  // namespace dg
