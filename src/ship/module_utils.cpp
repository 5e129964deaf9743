/*
 * Answers questions about the grid from a list of records that the caller passes in; nothing is
 * kept between calls. A module's side vectors are rounded to cell offsets, and adding one to a
 * record's cell gives the cell next door. On this rest the searches for a place to attach, the
 * tests for free room and the walk through connected modules. The searches are linear and return
 * the first match, so where two records share a cell their order in the list matters. Lookups that
 * fail give an empty record or false.
 */
#include "ship/module_utils.h"

#include <algorithm>

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/transform.h"
#include "ship/base_module.h"

namespace dg {

namespace {

bool Contains(const ModuleUtils::Modules& list, const ShipModule& record) {
    return std::find(list.begin(), list.end(), record) != list.end();
}

// The sides of a record's module; none for an empty or destroyed module.
const std::vector<Vector3>& SidesOf(const ShipModule& record) {
    static const std::vector<Vector3> NONE;
    const BaseModule* m = record.module.get();
    return m ? m->Sides() : NONE;
}

}  // namespace

// Rounding takes up small float errors in a side vector: (0.98, 0, 0.02) becomes (1, 0, 0), where
// truncation would give zero.
Vector3Int ModuleUtils::Offset(Vector3 side) {
    return {Mathf::RoundToInt(side.x), Mathf::RoundToInt(side.y), Mathf::RoundToInt(side.z)};
}

// Height counts too, so an addon in (2, 1, 0) does not make (2, 0, 0) busy.
bool ModuleUtils::IsPlaceBusy(int32_t localX, int32_t localY, int32_t localZ,
                              const Modules& connectedModules) {
    for (const ShipModule& m : connectedModules) {
        if (m.x == localX && m.y == localY && m.z == localZ) return true;
    }
    return false;
}

ShipModule ModuleUtils::GetShipModule(const BaseModule* module, const Modules& connectedModules) {
    if (!module) return {};
    for (const ShipModule& m : connectedModules) {
        if (m.module.get() == module) return m;
    }
    return {};
}

// Height is ignored, so of a host and the addon above it the one listed first is returned. On a
// miss the output is reset, and no older record is left in it.
bool ModuleUtils::GetModuleByPosition(int32_t localX, int32_t localZ, const Modules& modules,
                                      ShipModule& module) {
    for (const ShipModule& m : modules) {
        if (m.x == localX && m.z == localZ) {
            module = m;
            return true;
        }
    }
    module = {};
    return false;
}

// The order of the tests decides for mixed offsets: (-1, 0, -1) is DOWN because z is looked at
// first. An offset that matches none of them, such as (0, 0, 1), is UP.
Side ModuleUtils::ConvertToSide(int32_t x, int32_t y, int32_t z) {
    if (z == -1) return Side::DOWN;
    if (x == -1) return Side::LEFT;
    if (x == 1) return Side::RIGHT;
    if (y == 1) return Side::ADDON;
    return Side::UP;
}

// Compares the world position of each side with that of the module to attach and keeps the
// nearest; on a tie the earlier one stays. Taken cells are not skipped, so the caller has to test
// the target. A given `only` limits the search to that one host.
ShipModuleSide ModuleUtils::ClosestSide(const BaseModule& connectModule, const Transform& parent,
                                        const Modules& connectedModules, const BaseModule* only) {
    ShipModuleSide result;
    float best = Mathf::INF;
    // The fallback is the raw side vector (not a world point): with no side at all the caller
    // lands on the main module's own, taken cell and attaches nothing.
    Vector3 point{};
    if (!connectedModules.empty() && !SidesOf(connectedModules.front()).empty()) {
        point = SidesOf(connectedModules.front()).front();
    }
    const Vector3 target = connectModule.transform().Position();
    for (const ShipModule& record : connectedModules) {
        const BaseModule* m = record.module.get();
        if (!m || (only && m != only)) continue;
        for (const Vector3& s : m->Sides()) {
            const Vector3 w = m->transform().TransformPoint(s);
            const float d = (w - target).SqrMagnitude();
            if (d < best) {
                best = d;
                result.shipModule = record;
                result.sidePosition = s;
                point = w;
            }
        }
        if (only) break;  // the first record holding it, as GetShipModule finds it
    }
    // Two spaces leave this function: position is local to the parent, ready as a glide target,
    // while sidePosition stays the raw vector of the host, ready for Offset.
    result.position = parent.InverseTransformPoint(point);
    return result;
}

ShipModuleSide ModuleUtils::GetClosestSide(const BaseModule& connectModule, const Transform& parent,
                                           const Modules& connectedModules) {
    return ClosestSide(connectModule, parent, connectedModules, nullptr);
}

ShipModuleSide ModuleUtils::GetClosestSide(const BaseModule& connectModule,
                                           const BaseModule& toModule, const Transform& parent,
                                           const Modules& connectedModules) {
    return ClosestSide(connectModule, parent, connectedModules, &toModule);
}

// Here sidePosition carries the cell above the host, so a host at (1, 0, 2) gives (1, 1, 2). The
// glide target is the host's own local position.
void ModuleUtils::FillAddonSide(ShipModuleSide& moduleSide, const ShipModule& record) {
    moduleSide.shipModule = record;
    moduleSide.sidePosition =
        Vector3(static_cast<float>(record.x), static_cast<float>(record.y + 1),
                static_cast<float>(record.z));
    moduleSide.position = record.module ? record.module->transform().LocalPosition() : Vector3{};
}

// Looks for the nearest host with an upward side and an empty cell above it. The distance is taken
// to the host's centre, not to the side.
bool ModuleUtils::GetAddonSide(ShipModuleSide& moduleSide, const BaseModule& connectModule,
                               const Modules& connectedModules) {
    moduleSide = {};
    float best = Mathf::INF;
    const ShipModule* bestRecord = nullptr;
    const Vector3 target = connectModule.transform().Position();
    for (const ShipModule& record : connectedModules) {
        const BaseModule* m = record.module.get();
        if (!m) continue;
        for (const Vector3& s : m->Sides()) {
            if (!(s.y > 0.5f) || IsPlaceBusy(record.x, record.y + 1, record.z, connectedModules))
                continue;
            const float d = (target - m->transform().Position()).SqrMagnitude();
            if (d < best) {
                best = d;
                // The pointer stays valid because the list is not changed during the search; the
                // record is copied out before returning.
                bestRecord = &record;
            }
        }
    }
    if (!bestRecord) return false;
    FillAddonSide(moduleSide, *bestRecord);
    return true;
}

bool ModuleUtils::GetAddonSide(ShipModuleSide& moduleSide, const BaseModule& /*connectModule*/,
                               const BaseModule& toModule, const Modules& connectedModules) {
    const ShipModule record = GetShipModule(&toModule, connectedModules);
    if (!record.module) return false;
    FillAddonSide(moduleSide, record);
    return true;
}

// True as soon as one record has an upward side with nothing above it. MainModule stores the
// answer instead of asking at each contact.
bool ModuleUtils::CanAddonConnect(const Modules& connectedModules) {
    for (const ShipModule& record : connectedModules) {
        for (const Vector3& s : SidesOf(record)) {
            if (s.y > 0.5f && !IsPlaceBusy(record.x, record.y + 1, record.z, connectedModules))
                return true;
        }
    }
    return false;
}

bool ModuleUtils::CanModuleConnect(const Modules& connectedModules) {
    for (const ShipModule& record : connectedModules) {
        for (const Vector3& s : SidesOf(record)) {
            const Vector3Int o = Offset(s);
            // The ground layer is tested whatever the record's height. An upward side (0, 1, 0)
            // therefore leads back to the record's own column, which its ground module keeps busy,
            // and does not count as room.
            if (!IsPlaceBusy(record.x + o.x, 0, record.z + o.z, connectedModules)) return true;
        }
    }
    return false;
}

// Looks one way only, through the sides of the first record. GetLoop calls it in the reverse
// direction to make sure that a link is mutual.
bool ModuleUtils::IsNeighbour(const ShipModule& shipModule, const ShipModule& neighbour) {
    for (const Vector3& s : SidesOf(shipModule)) {
        const Vector3Int o = Offset(s);
        if (shipModule.x + o.x == neighbour.x && shipModule.y + o.y == neighbour.y &&
            shipModule.z + o.z == neighbour.z)
            return true;
    }
    return false;
}

// Collects each record that lies in a cell one of the module's sides points to. Both the core and
// a start module in its cell are returned for a side that leads there. An empty record has no
// sides and so no neighbours.
ModuleUtils::Modules ModuleUtils::GetNeighbours(const ShipModule& shipModule,
                                                const Modules& connectedModules) {
    Modules out;
    for (const Vector3& s : SidesOf(shipModule)) {
        const Vector3Int o = Offset(s);
        for (const ShipModule& r : connectedModules) {
            if (r.x == shipModule.x + o.x && r.y == shipModule.y + o.y && r.z == shipModule.z + o.z)
                out.push_back(r);
        }
    }
    return out;
}

// Goes by cells alone, in the four horizontal directions and on the same layer, whether or not the
// modules have sides facing each other.
ModuleUtils::Modules ModuleUtils::GetAllNeighbours(const ShipModule& shipModule,
                                                   const Modules& connectedModules) {
    static constexpr int32_t DIRS[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};  // (x, z)
    Modules out;
    for (const auto& d : DIRS) {
        for (const ShipModule& r : connectedModules) {
            if (r.x == shipModule.x + d[0] && r.z == shipModule.z + d[1] && r.y == shipModule.y)
                out.push_back(r);
        }
    }
    return out;
}

// Walks depth first and adds to `loop` what it can reach. The caller puts the starting record in
// beforehand, as SideModuleDestroyed does. A record enters once, so rings end the walk too. From B
// in a row of B and C, side (1, 0, 0) leads to C, and C's side back to B is found in `loop`
// already.
void ModuleUtils::GetLoop(const ShipModule& shipModule, Modules& loop,
                          const Modules& connectedModules) {
    // Copied: the recursion appends to `loop`, and the module's side list must not be read
    // through a reference while other code could touch it.
    const std::vector<Vector3> sides = SidesOf(shipModule);
    for (const Vector3& s : sides) {
        const Vector3Int o = Offset(s);
        const int32_t tx = shipModule.x + o.x, ty = shipModule.y + o.y, tz = shipModule.z + o.z;
        for (const ShipModule& r : connectedModules) {
            if (r.x != tx || r.y != ty || r.z != tz || Contains(loop, r)) continue;
            // Only the first record not yet gathered is tried, and a link counts only when
            // it is mutual.
            if (IsNeighbour(r, shipModule)) {
                loop.push_back(r);
                GetLoop(r, loop, connectedModules);
            }
            break;
        }
    }
}

std::vector<BaseModule*> ModuleUtils::GetEdgeModules(const Modules& shipModules) {
    std::vector<BaseModule*> out;
    for (const ShipModule& record : shipModules) {
        for (const Vector3& s : SidesOf(record)) {
            const Vector3Int o = Offset(s);
            if (!IsPlaceBusy(record.x + o.x, 0, record.z + o.z, shipModules)) {
                out.push_back(record.module.get());
                // One free side is enough; leaving the loop here keeps a module with several free
                // sides from being listed more than once.
                break;
            }
        }
    }
    return out;
}

ModuleUtils::Modules ModuleUtils::GetShipEdgeModules(const Modules& shipModules) {
    Modules out;
    for (const ShipModule& r : shipModules) {
        // Only the cells towards +x and +z are tested. In a block of (0, 0), (1, 0), (0, 1) and
        // (1, 1), just (0, 0) has both taken, so the other three are returned.
        if (!(IsPlaceBusy(r.x + 1, 0, r.z, shipModules) &&
              IsPlaceBusy(r.x, 0, r.z + 1, shipModules)))
            out.push_back(r);
    }
    return out;
}

// A match found by Find on this transform wins over deeper ones. Below that the branches are
// searched in turn and a later match replaces an earlier one, so the last branch with the name
// decides; null means no match.
Transform* ModuleUtils::GetChildByName(std::string_view name, const Transform& transform) {
    if (Transform* direct = transform.Find(name)) return direct;
    Transform* found = nullptr;
    for (Transform* child : transform.Children()) {
        if (Transform* t = GetChildByName(name, *child)) found = t;
    }
    return found;
}

}  // namespace dg
