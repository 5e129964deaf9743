#include "progression/upgrade_system.h"

#include <algorithm>

#include "analytics/analytic_level_event.h"
#include "enemies/mob_handler.h"
#include "enemies/wave_manager.h"
#include "platform/math/mathf.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "progression/experience_system.h"
#include "progression/upgrade_card_ui.h"
#include "progression/upgrade_grid_point.h"
#include "progression/upgrade_kit.h"
#include "progression/upgrade_unit.h"
#include "services/camera_config.h"
#include "services/camera_controller.h"
#include "services/camera_target.h"
#include "services/game_config.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"
#include "stage/global_ui.h"

namespace dg {

namespace {
// Chests and their luck wheel are not built yet, so no wheel ever holds the choice back.
bool LuckWheelOpen(const GlobalUI&) { return false; }

// Lays the cards out over the interface's card slots (GlobalUI::UpgradePanels, or the cards under
// the panel when that list is empty).
void UpdateUpgradePanel(GlobalUI& ui, const std::vector<const UpgradeData*>& cards,
                        const std::vector<bool>& hasUpgrades, const UpgradeCardUI::Callback& cb) {
    bool flags[3] = {};
    for (size_t i = 0; i < hasUpgrades.size() && i < 3; ++i) flags[i] = hasUpgrades[i];
    std::span<const bool> has(flags, std::min<size_t>(hasUpgrades.size(), 3));
    std::vector<UpgradeCardUI*> slots;
    for (const Ref<UpgradeCardUI>& card : ui.UpgradePanels) {
        if (card) slots.push_back(card.get());
    }
    if (slots.empty()) {
        GameObject* panel = ui.UpgradePanel.get();
        if (!panel) return;
        slots = panel->GetComponentsInChildren<UpgradeCardUI>(true);
    }
    UpgradeCardUI::LayOut(slots, cards, has, cb);
}

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

const UpgradeKit& EmptyKit() {
    static const UpgradeKit kit = [] {
        UpgradeKit k;
        k._healData.Name = UpgradeData::HEAL;
        return k;
    }();
    return kit;
}
}  // namespace

const UpgradeKit& UpgradeSystem::Kit() const {
    return _upgradeKit ? *_upgradeKit : EmptyKit();
}

void UpgradeSystem::AddGridPoints(GameObject& object) {
    for (UpgradeGridPoint* point : object.GetComponentsInChildren<UpgradeGridPoint>(true))
        _gridPoints.emplace_back(point);
}

void UpgradeSystem::Awake() {
    AddGridPoints(gameObject());
    if (MainModule* main = GetComponent<MainModule>()) {
        Ref<UpgradeSystem> self(this);
        main->OnModuleConnected.Add([self](BaseModule* m, Side s) {
            if (auto* me = self.get()) me->ModuleConnected(m, s);
        });
        main->OnModuleDisconnected.Add([self](BaseModule* m) {
            if (auto* me = self.get()) me->ModuleDisconnected(m);
        });
    }
}

void UpgradeSystem::Start() {
    if (auto* experience = GetComponent<ExperienceSystem>()) {
        Ref<UpgradeSystem> self(this);
        experience->OnLevelReached.Add([self](int32_t level) {
            if (auto* me = self.get()) me->LevelUp(level);
        });
    }
}

void UpgradeSystem::Update() {
    if (_upgrading || _levels.empty()) return;
    GlobalUI* ui = GlobalUI::instance.get();
    if (ui && LuckWheelOpen(*ui)) return;
    DequeueLevel();
}

void UpgradeSystem::LevelUp(int32_t level) {
    _levels.push_back(level);
}

void UpgradeSystem::DequeueLevel() {
    GameConfig::SetPause(true);
    GlobalUI* ui = GlobalUI::instance.get();
    if (ui) SetActive(ui->UpgradePanel, true);
    const std::vector<const UpgradeData*> cards =
        Kit().GetRandomSet(_restrictedUpgrades, engine().random());
    std::vector<bool> hasUpgrades;
    for (const UpgradeData* card : cards)
        hasUpgrades.push_back(HasUnit(card->Name));
    Ref<UpgradeSystem> self(this);
    if (ui) {
        UpdateUpgradePanel(*ui, cards, hasUpgrades, [self](const UpgradeData& upgrade) {
            if (auto* me = self.get()) me->UpgradeSelected(upgrade);
        });
    }
    if (!_levels.empty()) _levels.pop_front();
    _upgrading = true;
}

void UpgradeSystem::UpgradeSelected(const UpgradeData& upgrade) {
    if (GlobalUI* ui = GlobalUI::instance.get()) SetActive(ui->UpgradePanel, false);
    RemoveMobs();
    if (upgrade.Name == UpgradeData::HEAL) {
        if (MainModule* main = GetComponent<MainModule>()) main->RecoverShipBy(kHealAmount);
        GameConfig::SetPause(false);
        _upgrading = false;
        return;
    }
    Ref<dg::UpgradeUnit> toUpgrade;
    for (const Ref<dg::UpgradeUnit>& ref : _upgradeUnits) {
        dg::UpgradeUnit* unit = ref.get();
        if (!unit || unit->UpgradeType() != upgrade.Name) continue;
        unit->ActivateLevelUpObject();
        if (upgrade.OnlyUpgrade) toUpgrade = unit;  // the last matching unit wins
    }
    if (!toUpgrade) {
        for (const Ref<UpgradeGridPoint>& ref : _gridPoints) {
            if (UpgradeGridPoint* point = ref.get()) {
                point->gameObject().SetActive(true);
                point->Check(_mask);
            }
        }
    }
    StartRoutine(UpgradeMode(&upgrade, toUpgrade));
}

Routine UpgradeSystem::UpgradeMode(const UpgradeData* upgrade, Ref<dg::UpgradeUnit> toUpgradeUnit) {
    GlobalUI* ui = GlobalUI::instance.get();
    if (ui) SetActive(ui->ControlPanel, false);
    if (CameraConfig* view = CameraConfig::instance.get()) view->SetUpgradeMode();

    Ref<GameObject> part;
    if (dg::UpgradeUnit* unit = toUpgradeUnit.get()) {
        Restrict(*upgrade, unit->Upgrade());
        part = &unit->gameObject();
        Effect(unit->transform().Position());
    } else {
        while (true) {
            if (engine().input().PointerHeld()) {
                if (GameObject* made = UpgradeLogic(*upgrade)) {
                    part = made;
                    break;
                }
            }
            co_await NextFrame();
        }
    }

    for (const Ref<UpgradeGridPoint>& ref : _gridPoints)
        if (UpgradeGridPoint* point = ref.get()) point->gameObject().SetActive(false);
    for (const Ref<dg::UpgradeUnit>& ref : _upgradeUnits)
        if (dg::UpgradeUnit* unit = ref.get()) unit->DeactivateLevelUpObject();

    CameraController* rig = nullptr;
    if (Camera* camera = _camera.get()) {
        if (Transform* parent = camera->transform().Parent())
            rig = parent->gameObject().GetComponent<CameraController>();
    }
    if (rig && part) rig->SetTarget(&part->transform());
    for (float shown = 0.0f; shown < kShowSeconds;) {
        if (CameraConfig* view = CameraConfig::instance.get()) view->Distance = kShowDistance;
        co_await NextFrame();
        shown += time().deltaTime;
    }

    if (rig) rig->ResetTarget();
    if (auto* player = GetComponent<PlayerController>()) player->UpdateCamera();
    if ((ui = GlobalUI::instance.get())) SetActive(ui->ControlPanel, true);
    GameConfig::SetPause(false);
    if (CameraConfig* view = CameraConfig::instance.get()) view->SetNormalMode();
    _upgrading = false;
}

GameObject* UpgradeSystem::UpgradeLogic(const UpgradeData& upgrade) {
    Camera* camera = _camera.get();
    if (!camera) return nullptr;
    const Vector2 pointer = engine().input().PointerPosition();
    for (const RaycastHit& hit : scene().physics().RaycastAll(camera->ScreenPointToRay(pointer))) {
        GameObject& target = hit.collider->gameObject();
        if (auto* point = target.GetComponent<UpgradeGridPoint>()) {
            GameObject* part = GeneratePart(upgrade, point->transform().Position());
            if (part) {
                auto* unit = part->GetComponent<dg::UpgradeUnit>();
                if (unit) Restrict(upgrade, unit->HasUpgrades());
            }
            return part;
        }
        if (target.GetComponent<UpgradeLevelUpPoint>()) {
            if (auto* unit = target.GetComponentInParent<dg::UpgradeUnit>())
                Restrict(upgrade, unit->Upgrade());
            Effect(target.transform().Position());
            return &target;
        }
    }
    return nullptr;
}

GameObject* UpgradeSystem::GeneratePart(const UpgradeData& upgrade, Vector3 position) {
    if (!upgrade.RaftTemplate) return nullptr;
    GameObject& part = scene().Instantiate(*upgrade.RaftTemplate, position);
    if (auto* unit = part.GetComponent<dg::UpgradeUnit>()) unit->SetUpgradeType(upgrade.Name);
    const WaveManager* waves = scene().FindObjectOfType<WaveManager>();
    const int32_t time = waves ? Mathf::TruncToInt(waves->GetTime()) : 0;
    AnalyticLevelEvent::SendSelectedModule(engine(), upgrade.Name, time);
    return &part;
}

void UpgradeSystem::RemoveMobs() {
    const CameraTarget* target = gameObject().GetComponentInChildren<CameraTarget>(true);
    const Vector3 centre = target ? target->transform().Position() : transform().Position();
    for (const Ref<dg::UpgradeUnit>& ref : _upgradeUnits) {
        dg::UpgradeUnit* unit = ref.get();
        if (!unit) continue;
        for (Collider* hit :
             scene().physics().OverlapSphere(unit->transform().Position(), kClearRadius)) {
            if (!hit->gameObject().GetComponent<MobHandler>()) continue;
            Transform& mob = hit->transform();
            const Vector3 v = centre - mob.Position();
            const float length = v.Magnitude();
            const Vector3 d = length <= 0.00001f ? Vector3::zero() : v / length;
            mob.SetPosition(mob.Position() + Vector3(-kClearPush * d.x, 0.0f, -kClearPush * d.z));
        }
    }
}

bool UpgradeSystem::HasUnit(std::string_view type) const {
    return std::any_of(
        _upgradeUnits.begin(), _upgradeUnits.end(),
        [&](const Ref<dg::UpgradeUnit>& u) { return u && u->UpgradeType() == type; });
}

void UpgradeSystem::UpgradeUnit(dg::UpgradeUnit& unit) {
    const bool more = unit.Upgrade();
    if (const UpgradeData* card = Kit().GetUpgradeByType(unit.UpgradeType())) Restrict(*card, more);
    Effect(unit.transform().Position());
}

std::vector<dg::UpgradeUnit*> UpgradeSystem::GetUpgradeUnits() const {
    std::vector<dg::UpgradeUnit*> out;
    for (const Ref<dg::UpgradeUnit>& ref : _upgradeUnits)
        if (dg::UpgradeUnit* unit = ref.get(); unit && unit->HasUpgrades()) out.push_back(unit);
    return out;
}

void UpgradeSystem::SetStartRestrictions(const dg::UpgradeUnit& upgradeUnit) {
    _restrictedUpgrades.clear();
    if (const UpgradeData* card = Kit().GetUpgradeByType(upgradeUnit.UpgradeType()))
        _restrictedUpgrades.push_back(card);
}

void UpgradeSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (!module) return;
    AddGridPoints(module->gameObject());
    // A module without levels takes no part in the cards.
    if (auto* unit = module->GetComponent<dg::UpgradeUnit>()) _upgradeUnits.emplace_back(unit);
}

void UpgradeSystem::ModuleDisconnected(BaseModule* module) {
    if (!module) return;
    std::erase_if(_gridPoints, [&](const Ref<UpgradeGridPoint>& p) {
        return !p || p->transform().IsChildOf(module->transform());
    });
    auto* unit = module->GetComponent<dg::UpgradeUnit>();
    if (!unit) return;
    if (const UpgradeData* card = Kit().GetUpgradeByType(unit->UpgradeType())) {
        auto it = std::find(_restrictedUpgrades.begin(), _restrictedUpgrades.end(), card);
        if (it != _restrictedUpgrades.end()) _restrictedUpgrades.erase(it);
    }
    std::erase_if(_upgradeUnits, [&](const Ref<dg::UpgradeUnit>& u) { return u.get() == unit; });
}

void UpgradeSystem::Restrict(const UpgradeData& upgrade, bool hasUpgrades) {
    if (!hasUpgrades && upgrade.OnlyUpgrade) _restrictedUpgrades.push_back(&upgrade);
}

void UpgradeSystem::Effect(Vector3 at) {
    if (_upgradeParticle) scene().Instantiate(*_upgradeParticle, at + Vector3::up() * 0.5f);
}

}  // namespace dg
