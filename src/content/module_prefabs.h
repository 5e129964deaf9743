#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/prefab.h"

namespace dg {

class GameObject;
class Scene;
struct UnitLevelTable;

// The module kinds the content builds itself: a plain cargo tile (no behaviour; the stand-in
// wherever a weapon kind is not available) and the five passive kinds.
enum class ModuleKind { Cargo, Damage, Health, Experience, Magnet, Thruster };

// Module templates: chunky tiles on the 2-unit grid, each kind with its own silhouette (a
// plate with a symbol for the passive kinds, a propeller for the engine), in cool colours.
// Passive kinds carry an UpgradeUnit whose levels come from the unit table when it lists the
// kind, else from built-in rows.
class ModulePrefabs {
public:
    // `units` may be null; it is read while the constructor runs only.
    explicit ModulePrefabs(const UnitLevelTable* units = nullptr);
    ModulePrefabs(const ModulePrefabs&) = delete;
    ModulePrefabs& operator=(const ModulePrefabs&) = delete;

    const Prefab& Get(ModuleKind kind) const { return *prefabs_[static_cast<size_t>(kind)]; }
    // By prefab name ("DamageModule", ...); null when there is none.
    const Prefab* Find(std::string_view name) const;
    // The passive kinds, in enum order (no cargo).

    // The kind identifier an UpgradeUnit of `kind` carries ("Damage", ...).
    static const char* KindId(ModuleKind kind);

    // The look of a main module on its "Body" child: a larger, raised deck with a bridge (the
    // child MAIN_MODULE_BRIDGE), so the core of a craft is never taken for one of its modules.
    // Opponents' cores are grey with a red bridge.
    static constexpr const char* MAIN_MODULE_BRIDGE = "Bridge";
    static void AddMainModuleLook(GameObject& body, bool player);
    // The plain tile every module stands on (plate and rim), on a "Body" child.
    static void AddTile(GameObject& body, float r, float g, float b);
    // What every module of a craft shows of itself: a border piece on each of its four edges
    // (each with the outline marker the orbiting weapons follow), its health bar (hidden) and
    // the tracker that shows the bar after hits and explodes the module when it is lost.
    static void AddFeedback(Scene& scene, GameObject& module);

private:
    std::vector<std::unique_ptr<Prefab>> prefabs_;
};

}  // namespace dg
