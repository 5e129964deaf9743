#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/event.h"
#include "platform/scene/object.h"
#include "progression/start_module.h"

namespace dg {

class MainModule;
class Shop;
class UpgradeKit;
class UpgradeManager;

// The module the craft starts with. The module shop's selection (also raised for the stored
// one when the scene starts) chooses entry i of `startModules`; the chosen module is mounted
// in the main module's cell as soon as the craft is ready, and every start module's unit
// takes its bought level from the module upgrade shop. Sits on the main module's object.
class StartModuleSystem : public Component {
    DG_COMPONENT(StartModuleSystem)
public:
    const UpgradeKit* upgradeKit = nullptr;
    Ref<UpgradeManager> upgradeManager;
    Ref<Shop> shop;
    std::vector<StartModule> startModules;  // in shop order: entry i is item i

    int32_t CurrentModule() const { return currentModule_; }
    // The chosen module once it is mounted, else null.
    BaseModule* Mounted() const;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void SelectModule(int32_t index);
    void UpgradeModule(BaseModule& module, int32_t level);
    void SetModuleLevel(const std::string& type, int32_t level);

private:
    Routine Load();
    void Mount(BaseModule& module);
    void RestrictWhenDone(const BaseModule& module);

    Ref<MainModule> mainModule_;
    int32_t currentModule_ = 0;
    RoutineHandle loading_;
    EventToken selectToken_ = 0;
    EventToken destroyedToken_ = 0;
    Ref<BaseModule> watched_;  // the mounted module whose loss the core hears of
};

}  // namespace dg
