#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "content/balance.h"
#include "platform/assets/asset_reader.h"
#include "platform/render/mesh_set.h"
#include "platform/scene/prefab.h"
#include "ship/unit_level_table.h"
#include "weapons/weapon_kinds.h"

namespace dg {

class BulletPool;

// The authored settings of one gun kind that no upgrade touches.
struct GunTuning {
    float speed = 10.0f;      // bullet speed (units per second; aimed guns: 1 / flight time)
    float timer = 1.0f;       // the first countdown
    float angleRange = 0.0f;  // rockets only: degrees either side of the facing
};

// assets/weapons.json: {"ForwardTurret": {"speed": 14, "timer": 1}, ...}, a row for every gun.
// The values below are only for tests that build weapons without the assets; the game reads
// the file, and a missing file or row stops it.
struct WeaponTuning {
    GunTuning forwardTurret{14.0f, 0.8f, 0.0f};
    GunTuning rocket{12.0f, 2.0f, 35.0f};
    GunTuning stormtrooper{4.0f, 0.6f, 0.0f};
    GunTuning tank{2.5f, 1.6f, 0.0f};
    GunTuning flameThrower{0.0f, 0.5f, 0.0f};
    GunTuning aircraft{0.0f, 1.0f, 0.0f};  // speed unused; the first strike's countdown
};
WeaponTuning ReadWeaponTuning(const AssetReader& root);
Result<WeaponTuning> LoadWeaponTuning(const std::filesystem::path& file);

// The templates of the weapons side: one bullet visual per pool index,
// the gun modules (each with its soldiers, level looks and upgrade unit, the rows copied
// from the unit table), the guard, aircraft and force field carriers, the force field's glow
// and the shooting mob (its shots from `balance`). Shapes are simple
// meshes with a distinct silhouette per kind.
class WeaponPrefabs {
public:
    // Kind identifiers: the names of the kinds' upgrade cards.
    static constexpr const char* FORWARD_TURRET = WeaponKind::FORWARD_TURRET;
    static constexpr const char* ROCKET = WeaponKind::ROCKET;
    static constexpr const char* STORMTROOPER = WeaponKind::STORMTROOPER;
    static constexpr const char* TANK = WeaponKind::TANK;
    static constexpr const char* FLAME_THROWER = WeaponKind::FLAME_THROWER;
    static constexpr const char* GUARD = WeaponKind::GUARD;
    static constexpr const char* AIRCRAFT = WeaponKind::AIRCRAFT;
    static constexpr const char* FORCE_FIELD = WeaponKind::FORCE_FIELD;

    WeaponPrefabs(const Balance& balance, UnitLevelTable units, WeaponTuning tuning = {});
    WeaponPrefabs(const WeaponPrefabs&) = delete;
    WeaponPrefabs& operator=(const WeaponPrefabs&) = delete;

    // The visual of a BulletPoolManager index (0..5); null past the last.
    const Prefab* BulletVisual(int poolIndex) const;
    // The shapes a kind's shots are drawn as when they fly as rows (the ones its visual draws);
    // null for the rocket, which flies on its own object, and past the last index.
    MeshSetShapes BulletLook(int poolIndex) const;
    // Readies the pool of a BulletPoolManager index with `count` visuals: rows of its look
    // (an area kind lends its blast from one idle copy), or copies of its visual for the
    // rocket. An index past the last stocks nothing.
    void StockBulletPool(BulletPool& pool, int poolIndex, int count) const;
    // A gun module by kind identifier; null when there is none.
    const Prefab* FindModule(std::string_view kind) const;
    std::vector<std::string> ModuleKinds() const;
    const Prefab& ShootingMobTemplate() const { return *shootingMob_; }
    // The glow copied onto every emitting edge module (a disc of radius 0.5 at scale 1).
    const Prefab& ForceFieldGlowTemplate() const { return *fieldGlow_; }

private:
    UnitLevelTable units_;
    WeaponTuning tuning_;
    std::unique_ptr<Prefab> shootingMob_, fieldGlow_;
    std::vector<std::unique_ptr<Prefab>> visuals_;
    std::vector<MeshSetShapes> shotLooks_;  // by pool index, as visuals_
    std::vector<bool> effects_;             // by pool index: the kind adds an effect on a hit
    std::vector<std::unique_ptr<Prefab>> modules_;
};

}  // namespace dg
