/*
 * Runs the choice that follows each level gained. LevelUp queues levels and Update opens one at a
 * time; the tapped card then either heals at once or starts UpgradeMode, which raises a unit or
 * waits for a place to be picked, shows the result and resumes the game. While upgrading_ is set
 * no further level opens. The lists of grid points and units follow the craft as modules connect
 * and disconnect, and restrictedUpgrades_ holds the cards left out of the draw.
 */
#include "progression/upgrade_system.h"

#include <algorithm>

#include "analytics/analytic_level_event.h"
#include "enemies/mob_handler.h"
#include "enemies/mob_moving_system.h"
#include "enemies/wave_manager.h"
#include "interface/global_ui.h"
#include "interface/luck_wheel.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "progression/experience_system.h"
#include "progression/placement_focus.h"
#include "progression/upgrade_card_ui.h"
#include "progression/upgrade_grid_point.h"
#include "progression/upgrade_kit.h"
#include "services/camera_config.h"
#include "services/camera_controller.h"
#include "services/camera_target.h"
#include "services/game_config.h"
#include "services/sound_service.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"
#include "ship/upgrade_unit.h"

namespace dg {

namespace {
// The wheel's own flag: a wheel opened while the interface is hidden still holds the choice
// back, so that a choice and a wheel never wait on each other's taps at once.
bool LuckWheelOpen(const GlobalUI& ui) {
    const LuckWheel* wheel = ui.luckWheel.get();
    return wheel && wheel->gameObject().ActiveSelf();
}

// Lays the cards out over the interface's card slots (GlobalUI::UpgradePanels, or the cards under
// the panel when that list is empty).
void UpdateUpgradePanel(GlobalUI& ui, const std::vector<const UpgradeData*>& cards,
                        const std::vector<bool>& hasUpgrades, const UpgradeCardUI::Callback& cb) {
    // A vector of bool has no plain bool storage for a span to view, so the flags are copied.
    // Three is the most cards GetRandomSet returns.
    bool flags[3] = {};
    for (size_t i = 0; i < hasUpgrades.size() && i < 3; ++i)
        flags[i] = hasUpgrades[i];
    std::span<const bool> has(flags, std::min<size_t>(hasUpgrades.size(), 3));
    std::vector<UpgradeCardUI*> slots;
    for (const Ref<UpgradeCardUI>& card : ui.upgradePanels) {
        if (card) slots.push_back(card.get());
    }
    if (slots.empty()) {
        GameObject* panel = ui.upgradePanel.get();
        if (!panel) return;
        // Slots hidden by an earlier layout have to be found again, so inactive children are asked
        // for.
        slots = panel->GetComponentsInChildren<UpgradeCardUI>(true);
    }
    UpgradeCardUI::LayOut(slots, cards, has, cb);
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

const UpgradeKit& EmptyKit() {
    // Static, because cards are passed on as pointers. With no cards in it, a draw from this kit
    // gives the heal alone.
    static const UpgradeKit KIT = [] {
        UpgradeKit k;
        k.healData.name = UpgradeData::HEAL;
        return k;
    }();
    return KIT;
}
}  // namespace

const UpgradeKit& UpgradeSystem::Kit() const {
    return upgradeKit ? *upgradeKit : EmptyKit();
}

void UpgradeSystem::AddGridPoints(GameObject& object) {
    // Points are inactive outside a placement, so the search has to include inactive ones.
    for (UpgradeGridPoint* point : object.GetComponentsInChildren<UpgradeGridPoint>(true))
        gridPoints_.emplace_back(point);
}

void UpgradeSystem::Awake() {
    // These are the core's own cells; those of other modules arrive through ModuleConnected.
    AddGridPoints(gameObject());
    if (MainModule* main = GetComponent<MainModule>()) {
        ListenToCraft(*main, *this, &UpgradeSystem::ModuleConnected,
                      &UpgradeSystem::ModuleDisconnected);
    }
}

void UpgradeSystem::Start() {
    if (auto* experience = GetComponent<ExperienceSystem>()) {
        // The handler holds a reference instead of this, so an event raised after the component is
        // gone does nothing.
        Ref<UpgradeSystem> self(this);
        experience->OnLevelReached.Add([self](int32_t level) {
            if (auto* me = self.get()) me->LevelUp(level);
        });
    }
}

void UpgradeSystem::Update() {
    if (upgrading_ || levels_.empty()) return;
    // A level reached just before the pause menu opened waits for it to close: a choice opened
    // under the menu would be unpaused by the menu's Resume with its cards still showing.
    if (GameConfig::Pause(engine())) return;
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (ui && LuckWheelOpen(*ui)) return;
    DequeueLevel();
}

void UpgradeSystem::LevelUp(int32_t level) {
    // Levels gained in quick succession wait here, and each gets its own choice.
    levels_.push_back(level);
}

void UpgradeSystem::DequeueLevel() {
    // The pause lasts beyond this method: the heal branch of UpgradeSelected or the end of
    // UpgradeMode lifts it.
    GameConfig::SetPause(engine(), true);
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (ui) SetActive(ui->upgradePanel, true);
    const std::vector<const UpgradeData*> cards =
        Kit().GetRandomSet(restrictedUpgrades_, engine().random());
    // Kept parallel to the cards, so flag i belongs to card i.
    std::vector<bool> hasUpgrades;
    for (const UpgradeData* card : cards)
        hasUpgrades.push_back(HasUnit(card->name));
    Ref<UpgradeSystem> self(this);
    if (ui) {
        UpdateUpgradePanel(*ui, cards, hasUpgrades, [self](const UpgradeData& upgrade) {
            if (auto* me = self.get()) me->UpgradeSelected(upgrade);
        });
    }
    if (!levels_.empty()) levels_.pop_front();
    upgrading_ = true;
}

void UpgradeSystem::UpgradeSelected(const UpgradeData& upgrade) {
    if (GlobalUI* ui = scene().Service<GlobalUI>()) SetActive(ui->upgradePanel, false);
    // Done for heals as well, so that the mobs near the craft are pushed off before play resumes.
    RemoveMobs();
    // A heal needs no place, so the choice ends here and both the pause and upgrading_ are
    // released without the routine.
    if (upgrade.name == UpgradeData::HEAL) {
        if (MainModule* main = GetComponent<MainModule>()) main->RecoverShipBy(healAmount);
        SoundService::Play(scene(), SoundClips::CARD_PLACED);
        GameConfig::SetPause(engine(), false);
        upgrading_ = false;
        return;
    }
    Ref<dg::UpgradeUnit> toUpgrade;
    // Each unit of the chosen kind shows its marker. For a kind that may exist only once, the unit
    // is also remembered and raised without a further tap.
    for (const Ref<dg::UpgradeUnit>& ref : upgradeUnits_) {
        dg::UpgradeUnit* unit = ref.get();
        if (!unit || unit->UpgradeType() != upgrade.name) continue;
        unit->ActivateLevelUpObject();
        if (upgrade.onlyUpgrade) toUpgrade = unit;  // the last matching unit wins
    }
    // New cells are offered unless such a unit was found. A repeatable kind thus offers both free
    // cells and the markers of its existing units.
    if (!toUpgrade) {
        for (const Ref<UpgradeGridPoint>& ref : gridPoints_) {
            if (UpgradeGridPoint* point = ref.get()) {
                // Activation has to come before Check, which can only hide: an occupied cell is
                // switched off again in the same pass.
                point->gameObject().SetActive(true);
                point->Check(mask);
            }
        }
    }
    StartRoutine(UpgradeMode(&upgrade, toUpgrade));
}

// The routine outlives its caller, so the unit is passed as a reference object by value, and the
// card pointer must stay valid until the placement ends.
Routine UpgradeSystem::UpgradeMode(const UpgradeData* upgrade, Ref<dg::UpgradeUnit> toUpgradeUnit) {
    GlobalUI* ui = scene().Service<GlobalUI>();
    if (ui) SetActive(ui->controlPanel, false);
    if (CameraConfig* view = scene().Service<CameraConfig>()) view->SetUpgradeMode();

    Ref<GameObject> part;
    if (dg::UpgradeUnit* unit = toUpgradeUnit.get()) {
        // Upgrade returns whether levels remain, which decides if Restrict takes the card out of
        // the draw.
        Restrict(*upgrade, unit->Upgrade());
        part = &unit->gameObject();
        Effect(unit->transform().Position());
    } else {
        // Focus and confirmation left from an earlier placement are cleared, or they could place
        // this module at once.
        placing_ = true;
        focused_ = nullptr;
        confirm_ = false;
        while (true) {
            GameObject* made = nullptr;
            if (confirm_) {
                // The confirmation is used up even if the target has since been hidden; the loop
                // then waits for another pick.
                confirm_ = false;
                if (GameObject* target = focused_.get()) made = PlaceOn(*upgrade, *target);
            }
            // The pointer is polled while held, so sliding onto a target places there just as a
            // tap does.
            if (!made && engine().input().PointerHeld()) made = UpgradeLogic(*upgrade);
            if (made) {
                part = made;
                break;
            }
            ShowFocusRing();
            co_await NextFrame();
        }
        placing_ = false;
        focused_ = nullptr;
        // With the focus cleared, this call hides the ring.
        ShowFocusRing();
    }

    SoundService::Play(scene(), SoundClips::CARD_PLACED);
    // Closes the targets of both kinds, including those not picked, so none stays open after the
    // placement.
    for (const Ref<UpgradeGridPoint>& ref : gridPoints_)
        if (UpgradeGridPoint* point = ref.get()) point->gameObject().SetActive(false);
    for (const Ref<dg::UpgradeUnit>& ref : upgradeUnits_)
        if (dg::UpgradeUnit* unit = ref.get()) unit->DeactivateLevelUpObject();

    CameraController* rig = nullptr;
    if (Camera* cam = camera.get()) {
        // The controller is looked for on the camera's parent; without one the view does not
        // travel to the part.
        if (Transform* parent = cam->transform().Parent())
            rig = parent->gameObject().GetComponent<CameraController>();
    }
    if (rig && part) rig->SetTarget(&part->transform());
    showing_ = true;
    // The game is still paused here, so this wait relies on deltaTime advancing during the pause.
    for (float shown = 0.0f; shown < SHOW_SECONDS;) {
        if (CameraConfig* view = scene().Service<CameraConfig>()) view->distance = SHOW_DISTANCE;
        co_await NextFrame();
        shown += time().deltaTime;
    }

    showing_ = false;
    if (rig) rig->ResetTarget();
    if (auto* player = GetComponent<PlayerController>()) player->UpdateCamera();
    if ((ui = scene().Service<GlobalUI>())) SetActive(ui->controlPanel, true);
    GameConfig::SetPause(engine(), false);
    if (CameraConfig* view = scene().Service<CameraConfig>()) view->SetNormalMode();
    // Cleared last, once camera, controls and pause are restored, because the next Update may then
    // open another queued level.
    upgrading_ = false;
}

GameObject* UpgradeSystem::UpgradeLogic(const UpgradeData& upgrade) {
    Camera* cam = camera.get();
    if (!cam) return nullptr;
    const Vector2 pointer = engine().input().PointerPosition();
    // All hits along the ray are searched, so other colliders in front of a cell do not block it.
    // The first target found decides, even if PlaceOn then returns null.
    for (const RaycastHit& hit : scene().physics().RaycastAll(cam->ScreenPointToRay(pointer))) {
        GameObject& target = hit.collider->gameObject();
        if (target.GetComponent<UpgradeGridPoint>() || target.GetComponent<UpgradeLevelUpPoint>())
            return PlaceOn(upgrade, target);
    }
    return nullptr;
}

GameObject* UpgradeSystem::PlaceOn(const UpgradeData& upgrade, GameObject& target) {
    // A focused target may have been hidden between the confirmation and this call.
    if (!target.ActiveInHierarchy()) return nullptr;
    if (auto* point = target.GetComponent<UpgradeGridPoint>()) {
        GameObject* part = GeneratePart(upgrade, point->transform().Position());
        if (part) {
            auto* unit = part->GetComponent<dg::UpgradeUnit>();
            // A new unit whose kind has no further levels is restricted as soon as it is placed,
            // if its kind may exist only once.
            if (unit) Restrict(upgrade, unit->HasUpgrades());
        }
        return part;
    }
    if (target.GetComponent<UpgradeLevelUpPoint>()) {
        if (auto* unit = target.GetComponentInParent<dg::UpgradeUnit>())
            Restrict(upgrade, unit->Upgrade());
        Effect(target.transform().Position());
        // The marker's tap point stands in for the unit as the part the camera moves to.
        return &target;
    }
    return nullptr;
}

// Gives keyboard stepping the targets currently open: active cells first, then the tap points of
// active level-up markers.
std::vector<GameObject*> UpgradeSystem::PlacementTargets() const {
    std::vector<GameObject*> targets;
    for (const Ref<UpgradeGridPoint>& ref : gridPoints_) {
        if (UpgradeGridPoint* point = ref.get(); point && point->gameObject().ActiveInHierarchy())
            targets.push_back(&point->gameObject());
    }
    for (const Ref<dg::UpgradeUnit>& ref : upgradeUnits_) {
        dg::UpgradeUnit* unit = ref.get();
        GameObject* marker = unit ? unit->levelUpObject.get() : nullptr;
        if (!marker || !marker->ActiveInHierarchy()) continue;
        if (auto* point = marker->GetComponentInChildren<UpgradeLevelUpPoint>())
            targets.push_back(&point->gameObject());
    }
    return targets;
}

void UpgradeSystem::StepPlacement(Vector3 direction) {
    if (!placing_) return;
    const std::vector<GameObject*> targets = PlacementTargets();
    std::vector<Vector3> points;
    // Stays -1 when nothing is focused or the focused target is no longer open.
    int current = -1;
    for (GameObject* target : targets) {
        if (target == focused_.get()) current = static_cast<int>(points.size());
        points.push_back(target->transform().Position());
    }
    const int next = StepPlacementFocus(points, current, transform().Position(), direction);
    // Points and targets are filled in step, so the result indexes both. A negative result keeps
    // the present focus.
    if (next >= 0) focused_ = targets[static_cast<size_t>(next)];
    ShowFocusRing();
}

void UpgradeSystem::ConfirmPlacement() {
    if (!placing_) return;
    // Enter with nothing focused first shows where it would go, rather than placing blind.
    if (!focused_ || !focused_->ActiveInHierarchy()) {
        // Dropping the stale focus lets the step start afresh from the craft's position.
        focused_ = nullptr;
        StepPlacement(Vector3::Forward());
        return;
    }
    // Only a flag is set; the loop in UpgradeMode does the placing, so both kinds of input finish
    // along one path.
    confirm_ = true;
}

void UpgradeSystem::ShowFocusRing() {
    GameObject* target = focused_.get();
    // Clears the member and the local together, so a hidden target falls into the branch below.
    if (target && !target->ActiveInHierarchy()) focused_ = target = nullptr;
    if (!target) {
        if (GameObject* ring = focusRing_.get()) ring->SetActive(false);
        return;
    }
    // Built on first use and then reused, with only its position and visibility changing.
    if (!focusRing_) {
        // Gold like the interface's focus ring; the torus mesh is 0.425 across at scale 1.
        GameObject& ring = scene().CreateObject("PlacementFocus");
        // At scale 2.4 the ring measures 2.4 × 0.425 = 1.02 across.
        ring.AddComponent<MeshRenderer>(RenderShape::Torus, Color{1.0f, 0.8f, 0.2f, 1.0f},
                                        Vector3{2.4f, 1.5f, 2.4f})
            .emissive = 0.9f;
        focusRing_ = &ring;
    }
    focusRing_->SetActive(true);
    focusRing_->transform().SetPosition(target->transform().Position() + Vector3::Up() * 0.3f);
}

GameObject* UpgradeSystem::GeneratePart(const UpgradeData& upgrade, Vector3 position) {
    // The null travels back through PlaceOn and leaves the placement open.
    if (!upgrade.raftTemplate) return nullptr;
    GameObject& part = scene().Instantiate(*upgrade.raftTemplate, position);
    // The type links the unit to its card: HasUnit, the marker search and the lifting of
    // restrictions all compare it.
    if (auto* unit = part.GetComponent<dg::UpgradeUnit>()) unit->SetUpgradeType(upgrade.name);
    const WaveManager* waves = scene().FindObjectOfType<WaveManager>();
    // A wave time of 95.9 is reported as 95, and 0 stands in when there is no wave manager.
    const int32_t time = waves ? Mathf::TruncToInt(waves->GetTime()) : 0;
    AnalyticLevelEvent::SendSelectedModule(engine(), upgrade.name, time);
    return &part;
}

void UpgradeSystem::RemoveMobs() {
    const CameraTarget* target = gameObject().GetComponentInChildren<CameraTarget>(true);
    const Vector3 centre = target ? target->transform().Position() : transform().Position();
    std::vector<PhysicsHit> hits;
    for (const Ref<dg::UpgradeUnit>& ref : upgradeUnits_) {
        dg::UpgradeUnit* unit = ref.get();
        if (!unit) continue;
        // One sphere per unit covers the whole craft; a mob inside two of them is knocked back
        // twice.
        scene().physics().OverlapSphereHits(unit->transform().Position(), CLEAR_RADIUS, ALL_LAYERS,
                                            hits);
        for (const PhysicsHit& hit : hits) {
            MobHandler* mob = MobMovingSystem::HandlerOf(hit);
            if (!mob) continue;
            const Vector3 v = centre - mob->transform().Position();
            const float length = v.Magnitude();
            // The vector points from the mob to the centre, hence the minus signs below. With the
            // centre at the origin and a mob at (3, 0, 4), the length is 5, d is (-0.6, 0, -0.8)
            // and the push goes along (0.6, 0, 0.8). A mob at the centre gets no push instead of a
            // division by zero.
            const Vector3 d = length <= 0.00001f ? Vector3::Zero() : v / length;
            // Through the handler, which keeps its contact row with it.
            mob->KnockBack(Vector3(-CLEAR_PUSH * d.x, 0.0f, -CLEAR_PUSH * d.z));
        }
    }
}

bool UpgradeSystem::HasUnit(std::string_view type) const {
    return std::any_of(
        upgradeUnits_.begin(), upgradeUnits_.end(),
        [&](const Ref<dg::UpgradeUnit>& u) { return u && u->UpgradeType() == type; });
}

void UpgradeSystem::UpgradeUnit(dg::UpgradeUnit& unit) {
    const bool more = unit.Upgrade();
    // A unit whose type has no card in the kit is still raised, but restricts nothing.
    if (const UpgradeData* card = Kit().GetUpgradeByType(unit.UpgradeType())) Restrict(*card, more);
    Effect(unit.transform().Position());
}

std::vector<dg::UpgradeUnit*> UpgradeSystem::GetUpgradeUnits() const {
    std::vector<dg::UpgradeUnit*> out;
    // Units at their last level are left out, so callers get only those that can still be raised.
    for (const Ref<dg::UpgradeUnit>& ref : upgradeUnits_)
        if (dg::UpgradeUnit* unit = ref.get(); unit && unit->HasUpgrades()) out.push_back(unit);
    return out;
}

void UpgradeSystem::SetStartRestrictions(const dg::UpgradeUnit& upgradeUnit) {
    // Replaces the whole list, so restrictions collected before this call are dropped.
    restrictedUpgrades_.clear();
    if (const UpgradeData* card = Kit().GetUpgradeByType(upgradeUnit.UpgradeType()))
        restrictedUpgrades_.push_back(card);
}

void UpgradeSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    // A new module brings its own neighbouring cells, which is how the craft can grow outwards.
    AddGridPoints(module->gameObject());
    // A module without levels takes no part in the cards.
    if (auto* unit = module->GetComponent<dg::UpgradeUnit>()) upgradeUnits_.emplace_back(unit);
}

void UpgradeSystem::ModuleDisconnected(BaseModule* module) {
    if (!module) return;
    // Points already destroyed are swept out along with those under the leaving module.
    std::erase_if(gridPoints_, [&](const Ref<UpgradeGridPoint>& p) {
        return !p || p->transform().IsChildOf(module->transform());
    });
    auto* unit = module->GetComponent<dg::UpgradeUnit>();
    if (!unit) return;
    if (const UpgradeData* card = Kit().GetUpgradeByType(unit->UpgradeType())) {
        // Losing a module lifts its restriction, so its kind can be drawn again.
        auto it = std::find(restrictedUpgrades_.begin(), restrictedUpgrades_.end(), card);
        if (it != restrictedUpgrades_.end()) restrictedUpgrades_.erase(it);
    }
    std::erase_if(upgradeUnits_, [&](const Ref<dg::UpgradeUnit>& u) { return u.get() == unit; });
}

void UpgradeSystem::Restrict(const UpgradeData& upgrade, bool hasUpgrades) {
    // Both conditions are needed: a kind that may be placed repeatedly stays in the draw even when
    // one unit is at its last level.
    if (!hasUpgrades && upgrade.onlyUpgrade) restrictedUpgrades_.push_back(&upgrade);
}

void UpgradeSystem::Effect(Vector3 at) {
    if (upgradeParticle) scene().Instantiate(*upgradeParticle, at + Vector3::Up() * 0.5f);
}

}  // namespace dg
