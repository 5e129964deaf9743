#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/scene/event.h"
#include "ship/base_module.h"
#include "ship/ship_module.h"
#include "ship/side.h"

namespace dg {

class BaseAddon;
class Collider;
class Transform;

// The core of a craft: owns the grid, picks up free modules that touch any of the craft's
// trigger volumes and glides them onto the closest free side, drives every attached module
// once per physics step, releases the groups cut off from the core when a module is lost, and
// releases or destroys everything when it is destroyed itself.
//
// Events, raised synchronously: OnModuleConnected (a module joined the grid; already listed
// and gliding), OnModuleDisconnected (freed or destroyed), OnConnectAnimEnd (the glide-in
// arrived), OnShipDestroyed.
class MainModule : public BaseModule {
    DG_COMPONENT(MainModule)
public:
    // Authored.
    int32_t maxModulesCount = 0;  // cap on the number of records; 0: no cap
    Transform* body = nullptr;    // the craft body; the child "Body" when left empty
    bool canConnect = true;

    Event<BaseModule*, Side> OnModuleConnected;
    Event<BaseModule*> OnModuleDisconnected;
    Event<BaseModule*> OnConnectAnimEnd;
    Event<> OnShipDestroyed;

    bool Initialized() const { return initialized_; }
    void SetInitialized(bool value) { initialized_ = value; }
    bool Connecting() const { return connecting_; }
    bool CanAddonConnectCached() const { return canAddonConnect_; }
    const std::vector<ShipModule>& Modules() const { return connectedModules_; }
    Vector3 FirstGridPoint() const { return firstGridPoint_; }
    Vector3 LastGridPoint() const { return lastGridPoint_; }

    void Start() override;
    void FixedUpdate() override;
    void OnTriggerStay(Collider& other) override;

    // `toModule` empty: the closest place anywhere on the grid.
    void ConnectModule(BaseModule& module, BaseModule* toModule);
    void ConnectAddon(BaseAddon& addon, BaseModule* toModule);
    void ConnectStartModule(BaseModule& module);
    void SideModuleDestroyed(BaseModule* module);
    void MainModuleDestroyed(BaseModule* module);
    void RecoverShipBy(int32_t amount);
    void UpdateGrid();
    Vector3 GetMiddlePosition();
    float GetMaxDimension() const;

private:
    void Adopt();
    void Subscribe(BaseModule& module);
    void Unsubscribe(BaseModule& module);
    void OnArrived(const Ref<BaseModule>& module);
    void StartGlide(BaseModule& module, Vector3 position);
    void RemoveRecord(const ShipModule& record);
    bool StartModuleMounted() const;

    std::vector<ShipModule> connectedModules_;
    Vector3 firstGridPoint_{};
    Vector3 lastGridPoint_{};
    bool connecting_ = false;
    bool initialized_ = false;
    bool destroying_ = false;
    bool canAddonConnect_ = true;
    // Our SideModuleDestroyed listener on each attached module, to detach it again.
    std::vector<std::pair<Ref<BaseModule>, EventToken>> subscriptions_;
};

}  // namespace dg
