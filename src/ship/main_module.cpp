#include "ship/main_module.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/collider.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "services/game_config.h"
#include "services/movement_system.h"
#include "ship/base_addon.h"
#include "ship/module_data.h"
#include "ship/module_utils.h"
#include "ship/saved_main_module.h"
#include "ship/ship_identity.h"
#include "ship/start_unit.h"

namespace dg {

namespace {
constexpr float kGlideSpeed = 10.0f;

void EnableTrigger(BaseModule& module) {
    if (module.TriggerCollider) module.TriggerCollider->SetEnabled(true);
}

void ResetBody(BaseModule& module) {
    if (Transform* body = module.transform().Find("Body")) body->SetLocalPosition(Vector3::zero());
}
}  // namespace

// --- start-up and the physics step ------------------------------------------------------

void MainModule::Start() {
    if (!Body) Body = transform().Find("Body");
    if (!Body) Body = &transform();

    Initialize();
    // No addon may sit on the core itself.
    if (!sides.empty()) sides.pop_back();
    connectedModules = {ShipModule(0, 0, 0, this)};
    SetState(ModuleState::Main);
    firstGridPoint = lastGridPoint = Vector3::zero();
    OnModuleDestroyed.Add([self = Ref<MainModule>(this)](BaseModule* m) {
        if (self) self->MainModuleDestroyed(m);
    });
    Adopt();
    initialized = true;
    Body->SetLocalPosition(Vector3::zero());
}

void MainModule::Adopt() {
    SavedMainModule* saved = GetComponent<SavedMainModule>();
    if (!saved) return;
    for (ModuleData* data : gameObject().GetComponentsInChildren<ModuleData>()) {
        BaseModule* module = data->GetComponent<BaseModule>();
        // A ModuleData on the core itself only shapes its sides: the core is never adopted.
        if (!module || module == this) continue;
        module->SetStats(SharedStats());
        module->SetState(ModuleState::Connected);
        Subscribe(*module);
        ResetBody(*module);
        connectedModules.emplace_back(data->x, data->y, data->z, module);
        OnModuleConnected.Invoke(module, data->ConnectedSide);
        scene().Destroy(data);
    }
    scene().Destroy(saved);
}

void MainModule::FixedUpdate() {
    if (GameConfig::Pause()) return;
    const float step = time().fixedDeltaTime;
    // The count is read again before every call: modules lost during the pass shift the rest.
    for (size_t i = 0; i < connectedModules.size(); ++i) {
        if (BaseModule* m = connectedModules[i].module.get()) m->UpdateModule(step);
    }
}

void MainModule::OnTriggerStay(Collider& other) {
    if (!CanConnect || !initialized) return;
    if (maxModulesCount != 0 && static_cast<int32_t>(connectedModules.size()) >= maxModulesCount)
        return;
    BaseModule* module = other.gameObject().GetComponent<BaseModule>();
    if (!module || module->State() != ModuleState::Free) return;
    if (auto* addon = dynamic_cast<BaseAddon*>(module)) {
        ConnectAddon(*addon, nullptr);
    } else {
        ConnectModule(*module, nullptr);
    }
}

// --- attaching ------------------------------------------------------------------------------

void MainModule::Subscribe(BaseModule& module) {
    const EventToken token =
        module.OnModuleDestroyed.Add([self = Ref<MainModule>(this)](BaseModule* m) {
            if (self) self->SideModuleDestroyed(m);
        });
    subscriptions_.emplace_back(Ref<BaseModule>(&module), token);
}

void MainModule::Unsubscribe(BaseModule& module) {
    std::erase_if(subscriptions_, [](const auto& s) { return !s.first; });
    for (auto it = subscriptions_.begin(); it != subscriptions_.end(); ++it) {
        if (it->first.get() == &module) {
            module.OnModuleDestroyed.Remove(it->second);
            subscriptions_.erase(it);
            return;
        }
    }
}

void MainModule::OnArrived(const Ref<BaseModule>& module) {
    connecting = false;
    if (module && ModuleUtils::GetShipModule(module.get(), connectedModules).module)
        OnConnectAnimEnd.Invoke(module.get());
}

void MainModule::StartGlide(BaseModule& module, Vector3 position) {
    auto arrived = [self = Ref<MainModule>(this), m = Ref<BaseModule>(&module)] {
        if (self) self->OnArrived(m);
    };
    if (MovementSystem::instance) {
        MovementSystem::instance->MoveToLocal(module.transform(), position, MovementSystem::Lerp,
                                              kGlideSpeed, arrived, 0.0f);
    } else {
        // Without a motion system the module snaps into place; otherwise `connecting` would
        // never clear and the craft would never take another module.
        module.transform().SetLocalPosition(position);
        arrived();
    }
}

void MainModule::ConnectModule(BaseModule& module, BaseModule* toModule) {
    if (destroying || connecting) return;
    const ShipModuleSide side =
        toModule ? ModuleUtils::GetClosestSide(module, *toModule, *Body, connectedModules)
                 : ModuleUtils::GetClosestSide(module, *Body, connectedModules);
    const Vector3Int off = ModuleUtils::Offset(side.SidePosition);
    const int32_t ox = off.x, oz = off.z;
    const int32_t tx = side.ShipModule.x + ox, tz = side.ShipModule.z + oz;
    if (ModuleUtils::IsPlaceBusy(tx, 0, tz, connectedModules)) return;

    connecting = true;
    EnableTrigger(module);
    module.transform().SetParent(Body, true);
    module.UpdateSidesByAngle(Mathf::TruncToInt(
        Mathf::Atan2(static_cast<float>(oz), static_cast<float>(ox)) * 57.29578f));
    if (module.Identity && Identity) module.Identity->Team = Identity->Team;
    module.SetStats(SharedStats());
    module.SetState(ModuleState::Connected);
    const Side reported = oz == -1   ? Side::DOWN
                          : ox == 1  ? Side::RIGHT
                          : ox == -1 ? Side::LEFT
                                     : Side::UP;
    module.SetConnectedSide(reported);
    Subscribe(module);
    ResetBody(module);
    StartGlide(module, side.Position);
    module.transform().SetLocalRotation(Quaternion::identity());
    connectedModules.emplace_back(tx, 0, tz, &module);
    UpdateGrid();
    OnModuleConnected.Invoke(&module, reported);
    canAddonConnect = ModuleUtils::CanAddonConnect(connectedModules);
}

void MainModule::ConnectAddon(BaseAddon& addon, BaseModule* toModule) {
    if (!canAddonConnect || destroying || connecting) return;
    ShipModuleSide side;
    const bool found = toModule
                           ? ModuleUtils::GetAddonSide(side, addon, *toModule, connectedModules)
                           : ModuleUtils::GetAddonSide(side, addon, connectedModules);
    if (!found) return;

    connecting = true;
    addon.transform().SetParent(Body, true);
    if (addon.Identity && Identity) addon.Identity->Team = Identity->Team;
    addon.SetStats(SharedStats());
    addon.SetState(ModuleState::Connected);
    addon.SetConnectedSide(Side::ADDON);
    Subscribe(addon);
    const int32_t cx = Mathf::TruncToInt(side.SidePosition.x);
    const int32_t cy = Mathf::TruncToInt(side.SidePosition.y);
    const int32_t cz = Mathf::TruncToInt(side.SidePosition.z);
    ResetBody(addon);
    StartGlide(addon, side.Position);
    addon.transform().SetLocalRotation(Quaternion::identity());
    if (Transform* body = addon.transform().Find("Body"); body && MovementSystem::instance) {
        MovementSystem::instance->RotateToLocal(*body, Vector3::zero(), kGlideSpeed, [] {});
    }
    // Reported before it is listed (listeners do not find the addon on the grid yet).
    OnModuleConnected.Invoke(&addon, Side::ADDON);
    connectedModules.emplace_back(cx, cy, cz, &addon);
    canAddonConnect = ModuleUtils::CanAddonConnect(connectedModules);
}

bool MainModule::StartModuleMounted() const {
    return connectedModules.size() > 1 && connectedModules[1].module &&
           connectedModules[1].module->GetComponent<StartUnit>();
}

void MainModule::ConnectStartModule(BaseModule& module) {
    // Only a previous start module gives up the second place; an ordinary module found
    // there (a pre-placed craft) stays on the grid.
    if (StartModuleMounted()) {
        BaseModule* previous = connectedModules[1].module.get();
        previous->SetState(ModuleState::Free);
        OnModuleDisconnected.Invoke(previous);
        connectedModules.erase(connectedModules.begin() + 1);
    }
    const auto at =
        connectedModules.empty() ? connectedModules.end() : connectedModules.begin() + 1;
    connectedModules.insert(at, ShipModule(0, 0, 0, &module));
    OnModuleConnected.Invoke(&module, Side::UP);
}

// --- losing modules -------------------------------------------------------------------------

void MainModule::RemoveRecord(const ShipModule& record) {
    auto it = std::find(connectedModules.begin(), connectedModules.end(), record);
    if (it != connectedModules.end()) connectedModules.erase(it);
}

void MainModule::SideModuleDestroyed(BaseModule* module) {
    if (destroying || !module) return;
    Ref<BaseModule> keep(module);

    std::vector<ShipModule> neighbours;
    const ShipModule record = ModuleUtils::GetShipModule(module, connectedModules);
    if (record.module) {
        // Through the destroyed module's own sides, before it leaves the grid.
        neighbours = ModuleUtils::GetNeighbours(record, connectedModules);
        RemoveRecord(record);
    }

    std::vector<ShipModule> release;
    const bool startMounted = StartModuleMounted();
    for (const ShipModule& neighbour : neighbours) {
        if (neighbour.module) EnableTrigger(*neighbour.module);
        std::vector<ShipModule> group{neighbour};
        ModuleUtils::GetLoop(neighbour, group, connectedModules);
        auto holds = [&](const ShipModule& r) {
            return std::find(group.begin(), group.end(), r) != group.end();
        };
        // A group stays when it still reaches the core (or the start module in its cell).
        const bool stays = (!connectedModules.empty() && holds(connectedModules[0])) ||
                           (startMounted && holds(connectedModules[1]));
        if (stays) continue;
        for (const ShipModule& r : group) {
            if (std::find(release.begin(), release.end(), r) == release.end()) release.push_back(r);
        }
    }

    for (const ShipModule& r : release) {
        RemoveRecord(r);
        BaseModule* m = r.module.get();
        if (!m) continue;
        EnableTrigger(*m);
        m->transform().SetParent(nullptr, true);
        Unsubscribe(*m);
        m->SetState(ModuleState::Free);
        OnModuleDisconnected.Invoke(m);
    }

    if (keep) {
        module->transform().SetParent(nullptr, true);
        module->SetState(ModuleState::Destroyed);
        OnModuleDisconnected.Invoke(module);
    }
    UpdateGrid();
    canAddonConnect = ModuleUtils::CanAddonConnect(connectedModules);
}

void MainModule::MainModuleDestroyed(BaseModule* /*module*/) {
    if (destroying || connectedModules.empty()) return;
    destroying = true;

    // Half of the other records (picked independently, so possibly the same one twice)
    // fall free; the rest go down with the core.
    const int32_t count = static_cast<int32_t>(connectedModules.size());
    const int32_t n = count - 1;
    std::vector<ShipModule> picks;
    if (n > 1) {
        for (int32_t i = 0; i < n / 2; ++i)
            picks.push_back(
                connectedModules[static_cast<size_t>(engine().random().Range(1, count))]);
    }
    for (const ShipModule& pick : picks) {
        if (BaseModule* m = pick.module.get()) {
            Unsubscribe(*m);
            OnModuleDisconnected.Invoke(m);
            m->transform().SetParent(nullptr, true);
            if (m->State() != ModuleState::Free) m->SetState(ModuleState::Free);
        }
        RemoveRecord(pick);
    }

    while (connectedModules.size() > 1) {
        const ShipModule r = connectedModules[1];
        if (BaseModule* m = r.module.get()) {
            Unsubscribe(*m);
            m->DestroyModule();
            m->transform().SetParent(nullptr, true);
            m->SetState(ModuleState::Destroyed);
        }
        RemoveRecord(r);
        // A listener may already have removed it; never spin on a record that stays.
        if (connectedModules.size() > 1 && connectedModules[1] == r)
            connectedModules.erase(connectedModules.begin() + 1);
    }
    connectedModules.clear();
    OnShipDestroyed.Invoke();
    SetState(ModuleState::Destroyed);
    SetEnabled(false);
}

void MainModule::RecoverShipBy(int32_t amount) {
    for (size_t i = 0; i < connectedModules.size(); ++i) {
        if (BaseModule* m = connectedModules[i].module.get()) m->IncreaseHealthBy(amount);
    }
}

// --- grid extents -----------------------------------------------------------------------------

void MainModule::UpdateGrid() {
    if (connectedModules.empty()) return;
    const ShipModule& first = connectedModules.front();
    firstGridPoint = lastGridPoint =
        Vector3(static_cast<float>(first.x), 0.0f, static_cast<float>(first.z));
    for (const ShipModule& r : connectedModules) {
        const float x = static_cast<float>(r.x), z = static_cast<float>(r.z);
        firstGridPoint.x = Mathf::Min(firstGridPoint.x, x);
        firstGridPoint.z = Mathf::Min(firstGridPoint.z, z);
        lastGridPoint.x = Mathf::Max(lastGridPoint.x, x);
        lastGridPoint.z = Mathf::Max(lastGridPoint.z, z);
    }
}

Vector3 MainModule::GetMiddlePosition() {
    UpdateGrid();
    return {(firstGridPoint.x + lastGridPoint.x) / 2.0f, 0.0f,
            (firstGridPoint.z + lastGridPoint.z) / 2.0f};
}

float MainModule::GetMaxDimension() const {
    return Mathf::Max(lastGridPoint.x - firstGridPoint.x, lastGridPoint.z - firstGridPoint.z);
}

}  // namespace dg
