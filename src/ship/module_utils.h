#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/vector3.h"
#include "platform/math/vector3_int.h"
#include "ship/ship_module.h"
#include "ship/ship_module_side.h"
#include "ship/side.h"

namespace dg {

class BaseModule;
class Transform;

// Stateless geometry of a craft's grid. Every routine takes the grid as the main module's
// list of records, scans it in list order and never changes it. Cells are 2 units apart;
// side vectors become cell offsets by rounding each component, halves to even.
class ModuleUtils {
public:
    using Modules = std::vector<ShipModule>;

    // Cell offset of a side vector: each component rounded, halves to even.
    static Vector3Int Offset(Vector3 side);

    static bool IsPlaceBusy(int32_t localX, int32_t localY, int32_t localZ,
                            const Modules& connectedModules);
    // The first record holding this module; the default record when none does.
    static ShipModule GetShipModule(const BaseModule* module, const Modules& connectedModules);
    // Any layer; the first record at (x, z), else the default record.
    static bool GetModuleByPosition(int32_t localX, int32_t localZ, const Modules& modules,
                                    ShipModule& module);
    // Unit offsets only; anything else is UP.
    static Side ConvertToSide(int32_t x, int32_t y, int32_t z);

    // The side of any connected module closest to `connectModule` (ties: earlier record, then
    // earlier side). Does not test whether the cell behind the side is free.
    static ShipModuleSide GetClosestSide(const BaseModule& connectModule, const Transform& parent,
                                         const Modules& connectedModules);
    // Restricted to the sides of `toModule`. A module that is not on the grid gets the same
    // answer as a grid without sides (nothing can attach to it).
    static ShipModuleSide GetClosestSide(const BaseModule& connectModule,
                                         const BaseModule& toModule, const Transform& parent,
                                         const Modules& connectedModules);
    // A free place on top of the module whose centre is closest.
    static bool GetAddonSide(ShipModuleSide& moduleSide, const BaseModule& connectModule,
                             const Modules& connectedModules);
    // The place on top of `toModule`, untested; false only when `toModule` is not on the grid.
    static bool GetAddonSide(ShipModuleSide& moduleSide, const BaseModule& connectModule,
                             const BaseModule& toModule, const Modules& connectedModules);

    static bool CanAddonConnect(const Modules& connectedModules);
    static bool CanModuleConnect(const Modules& connectedModules);

    // One-way: only the sides of `shipModule` are looked at.
    static bool IsNeighbour(const ShipModule& shipModule, const ShipModule& neighbour);
    // Every record reached through a side of `shipModule` (twice when two sides lead there).
    static Modules GetNeighbours(const ShipModule& shipModule, const Modules& connectedModules);
    // Records one unit away along +z, -z, +x, -x, same layer.
    static Modules GetAllNeighbours(const ShipModule& shipModule, const Modules& connectedModules);
    // Appends to `loop` the group linked to `shipModule` through mutual sides, depth first.
    // `shipModule` itself is not added: callers seed `loop` with it.
    static void GetLoop(const ShipModule& shipModule, Modules& loop,
                        const Modules& connectedModules);
    // Modules with at least one free side in layer 0, each once.
    static std::vector<BaseModule*> GetEdgeModules(const Modules& shipModules);
    // Records whose cell at +x or at +z (one unit away) is free.
    static Modules GetShipEdgeModules(const Modules& shipModules);
    // A direct child with this name, else the last match found under the children in order.
    static Transform* GetChildByName(std::string_view name, const Transform& transform);

private:
    static ShipModuleSide ClosestSide(const BaseModule& connectModule, const Transform& parent,
                                      const Modules& connectedModules, const BaseModule* only);
    static void FillAddonSide(ShipModuleSide& moduleSide, const ShipModule& record);
};

}  // namespace dg
