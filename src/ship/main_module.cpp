/*
 * Runs a craft as a flat list of records, each pairing a cell with a module. Start puts the core
 * in as record 0, and the code that looks for cut-off groups or takes the craft apart relies on
 * that place. A free module comes in through OnTriggerStay, gets a cell from ModuleUtils, is
 * subscribed to and glides in, while connecting_ blocks the next one until OnArrived. A lost
 * module goes through SideModuleDestroyed, which frees what no longer hangs on the core. When the
 * core itself goes, destroying_ shuts both paths and the rest of the list is emptied.
 */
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
constexpr float GLIDE_SPEED = 10.0f;

void EnableTrigger(BaseModule& module) {
    if (module.triggerCollider) module.triggerCollider->SetEnabled(true);
}

void ResetBody(BaseModule& module) {
    if (Transform* body = module.transform().Find("Body")) body->SetLocalPosition(Vector3::Zero());
}
}  // namespace

// --- start-up and the physics step ------------------------------------------------------

void MainModule::Start() {
    if (!body) body = transform().Find("Body");
    if (!body) body = &transform();

    Initialize();
    // No addon may sit on the core itself.
    if (!sides_.empty()) sides_.pop_back();
    // The core takes cell (0, 0, 0) and index 0. Later code tests index 0 to see whether a group
    // still reaches the core, and starts at index 1 when it means the other modules.
    connectedModules_ = {ShipModule(0, 0, 0, this)};
    SetState(ModuleState::Main);
    firstGridPoint_ = lastGridPoint_ = Vector3::Zero();
    OnModuleDestroyed.Add([self = Ref<MainModule>(this)](BaseModule* m) {
        if (self) self->MainModuleDestroyed(m);
    });
    // Adoption runs before initialized_ is set, so OnTriggerStay cannot attach a loose module
    // between the pre-placed ones.
    Adopt();
    initialized_ = true;
    body->SetLocalPosition(Vector3::Zero());
}

// Works only on a craft that carries a SavedMainModule. Cells come straight from the ModuleData,
// with no search for a side and no glide, and both markers are destroyed after use.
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
        connectedModules_.emplace_back(data->x, data->y, data->z, module);
        OnModuleConnected.Invoke(module, data->connectedSide);
        scene().Destroy(data);
    }
    scene().Destroy(saved);
}

void MainModule::FixedUpdate() {
    if (GameConfig::Pause(engine())) return;
    const float step = time().fixedDeltaTime;
    // The count is read again before every call: modules lost during the pass shift the rest.
    for (size_t i = 0; i < connectedModules_.size(); ++i) {
        if (BaseModule* m = connectedModules_[i].module.get()) m->UpdateModule(step);
    }
}

void MainModule::OnTriggerStay(Collider& other) {
    if (!canConnect || !initialized_) return;
    // The record count includes the core, so a cap of 5 leaves room for four more records.
    if (maxModulesCount != 0 && static_cast<int32_t>(connectedModules_.size()) >= maxModulesCount)
        return;
    BaseModule* module = other.gameObject().GetComponent<BaseModule>();
    if (!module || module->State() != ModuleState::Free) return;
    // Addons are told apart here because they go on top of a host, in the cell above it, while
    // other modules go beside one on the ground layer.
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
    // Entries whose module no longer exists are dropped on the way, so the list does not grow with
    // dead references.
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
    // Cleared before the module is looked at: it may have been destroyed or cut off during the
    // glide, and the craft must still be able to take the next one. The event is raised only for a
    // module that is still on the grid.
    connecting_ = false;
    if (module && ModuleUtils::GetShipModule(module.get(), connectedModules_).module)
        OnConnectAnimEnd.Invoke(module.get());
}

void MainModule::StartGlide(BaseModule& module, Vector3 position) {
    auto arrived = [self = Ref<MainModule>(this), m = Ref<BaseModule>(&module)] {
        if (self) self->OnArrived(m);
    };
    if (MovementSystem* movement = scene().Service<MovementSystem>()) {
        movement->MoveToLocal(module.transform(), position, movement->Lerp(), GLIDE_SPEED, arrived,
                              0.0f);
    } else {
        // Without a motion system the module snaps into place; otherwise `connecting` would
        // never clear and the craft would never take another module.
        module.transform().SetLocalPosition(position);
        arrived();
    }
}

// Finds the closest side, turns it into a target cell and attaches the module there. With a host
// at (1, 0, 0) and its side (1, 0, 0), the target is (2, 0, 0), the angle is 0 and the side
// reported is RIGHT. Nothing is changed before the last early return, so a refused module stays
// free as it was.
void MainModule::ConnectModule(BaseModule& module, BaseModule* toModule) {
    if (destroying_ || connecting_) return;
    const ShipModuleSide side =
        toModule ? ModuleUtils::GetClosestSide(module, *toModule, *body, connectedModules_)
                 : ModuleUtils::GetClosestSide(module, *body, connectedModules_);
    const Vector3Int off = ModuleUtils::Offset(side.sidePosition);
    const int32_t ox = off.x, oz = off.z;
    const int32_t tx = side.shipModule.x + ox, tz = side.shipModule.z + oz;
    // The closest side may face a taken cell, since the search does not filter those out; the
    // module is then refused rather than moved to the next best side.
    if (ModuleUtils::IsPlaceBusy(tx, 0, tz, connectedModules_)) return;

    connecting_ = true;
    EnableTrigger(module);
    module.transform().SetParent(body, true);
    // The angle is measured from the x axis towards z in whole degrees: side (1, 0, 0) gives 0,
    // (0, 0, 1) gives 90, (-1, 0, 0) gives 180 and (0, 0, -1) gives -90.
    module.UpdateSidesByAngle(Mathf::TruncToInt(
        Mathf::Atan2(static_cast<float>(oz), static_cast<float>(ox)) * 57.29578f));
    if (module.identity && identity) module.identity->team = identity->team;
    module.SetStats(SharedStats());
    module.SetState(ModuleState::Connected);
    const Side reported = oz == -1   ? Side::DOWN
                          : ox == 1  ? Side::RIGHT
                          : ox == -1 ? Side::LEFT
                                     : Side::UP;
    module.SetConnectedSide(reported);
    Subscribe(module);
    ResetBody(module);
    StartGlide(module, side.position);
    module.transform().SetLocalRotation(Quaternion::Identity());
    // Listing and the new extents come before the event, so listeners already find the module in
    // its cell. The addon flag is worked out last, from the grid as the listeners left it.
    connectedModules_.emplace_back(tx, 0, tz, &module);
    UpdateGrid();
    OnModuleConnected.Invoke(&module, reported);
    canAddonConnect_ = ModuleUtils::CanAddonConnect(connectedModules_);
}

void MainModule::ConnectAddon(BaseAddon& addon, BaseModule* toModule) {
    // The cached flag spares a search of the whole grid while no top is free. It must therefore be
    // refreshed whenever records come or go, as the attach and loss paths do at their end.
    if (!canAddonConnect_ || destroying_ || connecting_) return;
    ShipModuleSide side;
    const bool found = toModule
                           ? ModuleUtils::GetAddonSide(side, addon, *toModule, connectedModules_)
                           : ModuleUtils::GetAddonSide(side, addon, connectedModules_);
    if (!found) return;

    connecting_ = true;
    addon.transform().SetParent(body, true);
    if (addon.identity && identity) addon.identity->team = identity->team;
    addon.SetStats(SharedStats());
    addon.SetState(ModuleState::Connected);
    addon.SetConnectedSide(Side::ADDON);
    Subscribe(addon);
    // For an addon sidePosition holds the target cell itself, not a direction as in ConnectModule.
    // A host at (2, 0, -1) gives (2, 1, -1), so nothing is added to it here.
    const int32_t cx = Mathf::TruncToInt(side.sidePosition.x);
    const int32_t cy = Mathf::TruncToInt(side.sidePosition.y);
    const int32_t cz = Mathf::TruncToInt(side.sidePosition.z);
    ResetBody(addon);
    StartGlide(addon, side.position);
    addon.transform().SetLocalRotation(Quaternion::Identity());
    MovementSystem* movement = scene().Service<MovementSystem>();
    // This body is the addon's own child and hides the craft's member of the same name inside the
    // block. It is turned back to zero rotation while the root glides.
    if (Transform* body = addon.transform().Find("Body"); body && movement) {
        movement->RotateToLocal(*body, Vector3::Zero(), GLIDE_SPEED, [] {});
    }
    // Reported before it is listed (listeners do not find the addon on the grid yet).
    OnModuleConnected.Invoke(&addon, Side::ADDON);
    connectedModules_.emplace_back(cx, cy, cz, &addon);
    canAddonConnect_ = ModuleUtils::CanAddonConnect(connectedModules_);
}

// The start module is recognised by its place, index 1, together with a StartUnit component; an
// ordinary module at that index does not count.
bool MainModule::StartModuleMounted() const {
    return connectedModules_.size() > 1 && connectedModules_[1].module &&
           connectedModules_[1].module->GetComponent<StartUnit>();
}

void MainModule::ConnectStartModule(BaseModule& module) {
    // Only a previous start module gives up the second place; an ordinary module found
    // there (a pre-placed craft) stays on the grid.
    if (StartModuleMounted()) {
        BaseModule* previous = connectedModules_[1].module.get();
        previous->SetState(ModuleState::Free);
        OnModuleDisconnected.Invoke(previous);
        connectedModules_.erase(connectedModules_.begin() + 1);
    }
    // The start module shares the core's cell, so its place in the list sets it apart: right
    // behind the core. On an empty list begin() + 1 would lie past the end, hence the other case.
    const auto at =
        connectedModules_.empty() ? connectedModules_.end() : connectedModules_.begin() + 1;
    connectedModules_.insert(at, ShipModule(0, 0, 0, &module));
    OnModuleConnected.Invoke(&module, Side::UP);
}

// --- losing modules -------------------------------------------------------------------------

void MainModule::RemoveRecord(const ShipModule& record) {
    auto it = std::find(connectedModules_.begin(), connectedModules_.end(), record);
    if (it != connectedModules_.end()) connectedModules_.erase(it);
}

// Takes a lost module off the grid and frees the groups that hung on it. In a row of core, A, B
// and C with mutual sides, losing A leaves two neighbours: the core's group stays, while B's group
// of B and C is released. A module that is not on the grid has no neighbours, so only the final
// part does anything for it.
void MainModule::SideModuleDestroyed(BaseModule* module) {
    if (destroying_ || !module) return;
    Ref<BaseModule> keep(module);

    std::vector<ShipModule> neighbours;
    const ShipModule record = ModuleUtils::GetShipModule(module, connectedModules_);
    if (record.module) {
        // Through the destroyed module's own sides, before it leaves the grid.
        neighbours = ModuleUtils::GetNeighbours(record, connectedModules_);
        // The record must go before the groups are gathered, or GetLoop would walk through the
        // lost module and find everything still joined to the core.
        RemoveRecord(record);
    }

    std::vector<ShipModule> release;
    // Read after the removal: if the start module was the one lost, index 1 now holds another
    // module or nothing.
    const bool startMounted = StartModuleMounted();
    for (const ShipModule& neighbour : neighbours) {
        if (neighbour.module) EnableTrigger(*neighbour.module);
        std::vector<ShipModule> group{neighbour};
        ModuleUtils::GetLoop(neighbour, group, connectedModules_);
        auto holds = [&](const ShipModule& r) {
            return std::find(group.begin(), group.end(), r) != group.end();
        };
        // A group stays when it still reaches the core (or the start module in its cell).
        const bool stays = (!connectedModules_.empty() && holds(connectedModules_[0])) ||
                           (startMounted && holds(connectedModules_[1]));
        if (stays) continue;
        // Groups are collected first and removed later, so each search sees the same grid. Two
        // neighbours may belong to one group, for example around a ring, and the check keeps a
        // record from being released twice.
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
        // The listener comes off before the module is set free, so its later destruction no longer
        // reaches this craft. The event follows last, when the module is already off the grid and
        // without a parent.
        Unsubscribe(*m);
        m->SetState(ModuleState::Free);
        OnModuleDisconnected.Invoke(m);
    }

    // The reference tells whether the module still exists after the listeners above have run. It
    // is reported after the groups that it cut off.
    if (keep) {
        module->transform().SetParent(nullptr, true);
        module->SetState(ModuleState::Destroyed);
        OnModuleDisconnected.Invoke(module);
    }
    UpdateGrid();
    canAddonConnect_ = ModuleUtils::CanAddonConnect(connectedModules_);
}

void MainModule::MainModuleDestroyed(BaseModule* /*module*/) {
    if (destroying_ || connectedModules_.empty()) return;
    // Set before anything is touched: destroying the other modules can raise events that lead back
    // here or into SideModuleDestroyed, and both return at once while it is set.
    destroying_ = true;

    // Half of the other records (picked independently, so possibly the same one twice)
    // fall free; the rest go down with the core.
    const int32_t count = static_cast<int32_t>(connectedModules_.size());
    // The core is left out of the count. Six records give n = 5 and two picks; a single companion
    // gives none and goes down with the core. The picks are copies, because removing records
    // shifts the indices.
    const int32_t n = count - 1;
    std::vector<ShipModule> picks;
    if (n > 1) {
        for (int32_t i = 0; i < n / 2; ++i)
            picks.push_back(
                connectedModules_[static_cast<size_t>(engine().random().Range(1, count))]);
    }
    for (const ShipModule& pick : picks) {
        if (BaseModule* m = pick.module.get()) {
            Unsubscribe(*m);
            OnModuleDisconnected.Invoke(m);
            m->transform().SetParent(nullptr, true);
            // A module picked twice is already free the second time, and its state is not set
            // again.
            if (m->State() != ModuleState::Free) m->SetState(ModuleState::Free);
        }
        RemoveRecord(pick);
    }

    while (connectedModules_.size() > 1) {
        // Index 1 is taken on each turn because the removal moves the next record there. The copy
        // keeps the record usable after it has left the list.
        const ShipModule r = connectedModules_[1];
        if (BaseModule* m = r.module.get()) {
            Unsubscribe(*m);
            m->DestroyModule();
            m->transform().SetParent(nullptr, true);
            m->SetState(ModuleState::Destroyed);
        }
        RemoveRecord(r);
        // A listener may already have removed it; never spin on a record that stays.
        if (connectedModules_.size() > 1 && connectedModules_[1] == r)
            connectedModules_.erase(connectedModules_.begin() + 1);
    }
    // The list is emptied before the event, so its listeners see a craft without modules.
    connectedModules_.clear();
    OnShipDestroyed.Invoke();
    SetState(ModuleState::Destroyed);
    SetEnabled(false);
}

void MainModule::RecoverShipBy(int32_t amount) {
    for (size_t i = 0; i < connectedModules_.size(); ++i) {
        if (BaseModule* m = connectedModules_[i].module.get()) m->IncreaseHealthBy(amount);
    }
}

// --- grid extents -----------------------------------------------------------------------------

void MainModule::UpdateGrid() {
    if (connectedModules_.empty()) return;
    const ShipModule& first = connectedModules_.front();
    firstGridPoint_ = lastGridPoint_ =
        Vector3(static_cast<float>(first.x), 0.0f, static_cast<float>(first.z));
    for (const ShipModule& r : connectedModules_) {
        const float x = static_cast<float>(r.x), z = static_cast<float>(r.z);
        firstGridPoint_.x = Mathf::Min(firstGridPoint_.x, x);
        firstGridPoint_.z = Mathf::Min(firstGridPoint_.z, z);
        lastGridPoint_.x = Mathf::Max(lastGridPoint_.x, x);
        lastGridPoint_.z = Mathf::Max(lastGridPoint_.z, z);
    }
}

// Refreshes the extents first, so the answer fits the current records. With first (0, -1) and last
// (2, 0) the middle is (1, -0.5), which may fall between cells.
Vector3 MainModule::GetMiddlePosition() {
    UpdateGrid();
    return {(firstGridPoint_.x + lastGridPoint_.x) / 2.0f, 0.0f,
            (firstGridPoint_.z + lastGridPoint_.z) / 2.0f};
}

// Counts steps between the outermost cells, not the cells themselves: x from 0 to 2 gives 2, and a
// lone core gives 0. It uses the extents of the last UpdateGrid and does not refresh them.
float MainModule::GetMaxDimension() const {
    return Mathf::Max(lastGridPoint_.x - firstGridPoint_.x, lastGridPoint_.z - firstGridPoint_.z);
}

}  // namespace dg
