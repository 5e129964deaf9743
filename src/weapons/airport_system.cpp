/*
 * Keeps the list of connected aircraft modules and rebuilds the whole flight setup from it
 * whenever a module joins or leaves or an aircraft unit levels. The rebuild points the aircraft at
 * the craft's centre, places their bodies and hands them to CalculateMoving as one group.
 */
#include "weapons/airport_system.h"

#include <algorithm>

#include "platform/scene/game_object.h"
#include "ship/craft_listener.h"
#include "ship/main_module.h"
#include "ship/unit_listener.h"
#include "weapons/guard_system.h"

namespace dg {

void AirportSystem::Awake() {
    mainModule_ = GetComponent<MainModule>();
    if (MainModule* main = mainModule_.get()) {
        ListenToCraft<AirportSystem>(*main, *this, &AirportSystem::ModuleConnected,
                                     &AirportSystem::ModuleDisconnected);
    }
}

void AirportSystem::ModuleConnected(BaseModule* module, Side /*side*/) {
    if (auto* aircraft = dynamic_cast<AircraftModule*>(module)) {
        ListenToUnit(aircraft->gameObject(), *this,
                     [](AirportSystem& s, std::span<const float>) { s.AircraftUpgrade(); });
        aircraftModules_.emplace_back(aircraft);
    }
    // Runs for other module kinds too, since the aircraft travel the craft's outline.
    SetupAircrafts();
}

void AirportSystem::ModuleDisconnected(BaseModule* module) {
    if (dynamic_cast<AircraftModule*>(module)) {
        std::erase_if(aircraftModules_,
                      [module](const Ref<AircraftModule>& m) { return !m || m.get() == module; });
    }
    SetupAircrafts();
}

void AirportSystem::AircraftUpgrade() {
    SetupAircrafts();
}

void AirportSystem::SetupAircrafts() {
    // Dead references have to go first, because the loop below dereferences its entries unchecked.
    std::erase_if(aircraftModules_, [](const Ref<AircraftModule>& m) { return !m; });
    MainModule* main = mainModule_.get();
    if (aircraftModules_.empty() || !main) return;
    Transform* centre = CraftCentre(*this);
    std::vector<Ref<Transform>> moving;
    float speed = 0.0f;
    for (const Ref<AircraftModule>& ref : aircraftModules_) {
        AircraftModule& module = *ref;
        // The group shares its fastest member's speed: 40 and 60 give 60. A module without an
        // active aircraft still counts here.
        speed = std::max(speed, module.RotateSpeed());
        Aircraft* aircraft = module.GetAircraft();
        if (!aircraft) continue;
        Transform& own = aircraft->transform();
        if (own.ChildCount() > 0) {
            Transform& body = *own.GetChild(0);
            const Vector3 at = body.LocalPosition();
            // The aircraft faces the centre, so a negative local z puts the body on the outward
            // side; a range of 5 gives z = -5, with x and y kept.
            body.SetLocalPosition({at.x, at.y, -module.Range()});
        }
        aircraft->SetTarget(centre);
        moving.emplace_back(&own);
    }
    CalculateMoving(*main, std::move(moving), speed, false);
}

}  // namespace dg
