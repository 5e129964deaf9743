#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/assets/asset_reader.h"

namespace dg {

// The numbers a designer tunes, as assets/balance.json holds them: one section per subsystem,
// every field required. The prefab recipes copy them onto the components they build.

// A module's health is not tuned here: it takes its stock health (100 × the health
// multiplier) when it starts.
// How the guards go round the craft: along its outline (GuardSystem) or on a circle about its
// centre (GuardRoundSystem).
enum class GuardMotion { OUTLINE, ROUND };

struct CraftBalance {
    float playerSpeed = 0.0f;  // units per second at full joystick deflection
    GuardMotion guardMotion = GuardMotion::OUTLINE;
};

struct CollectionBalance {
    float range = 0.0f;        // the sweep around each module before a magnet raises it
    float orbRadius = 0.0f;    // an experience orb's trigger
    float bonusRadius = 0.0f;  // a bonus's trigger
};

struct BonusBalance {
    struct Bomb {
        float radius = 0.0f;
        float damage = 0.0f;
    };
    struct Heal {
        int32_t amount = 0;  // percent of each module's stock health
    };
    struct Magnet {
        float pullSpeed = 0.0f;
    };
    struct Money {
        int32_t amount = 0;  // coins before the income multiplier
    };

    // Bonuses appear on a circle of spawnRange around the craft, one every spawnTimer plus up
    // to spawnJitter seconds.
    float spawnRange = 0.0f;
    float spawnTimer = 0.0f;
    float spawnJitter = 0.0f;
    Bomb bomb;
    Heal heal;
    Magnet magnet;
    Money money;
};

struct UpgradeBalance {
    int32_t healAmount = 0;  // the heal card: percent of each module's stock health
};

struct MobBalance {
    float contactCooldown = 0.0f;  // seconds between two contact hits of one mob
};

struct ShootingMobBalance {
    float timeToShoot = 0.0f;
    float bulletSpeed = 0.0f;
    float range = 0.0f;
    float bulletDamageFactor = 0.0f;  // a shot hurts this many times the mob's contact damage
};

// The bosses' attack cycles (their health, contact damage and drift speed are enemy rows).
struct GolemBalance {
    float speed = 0.0f;      // walking speed; a dash runs at 3.5 times this
    float moveTimer = 0.0f;  // walking time between two attacks
    int32_t bulletCount = 0;
    int32_t shootDamage = 0;
};

struct WhaleBalance {
    float shootTimer = 0.0f;
    int32_t shootDamage = 0;
    int32_t muzzles = 0;      // spread over a fan ahead of the whale; at least two
    float fanDegrees = 0.0f;  // the angle between the outermost muzzles
};

struct WormBalance {
    float speed = 0.0f;
    float dashTimer = 0.0f;  // walking time between two series of three dashes
};

struct BossBalance {
    GolemBalance golem;
    WhaleBalance whale;
    WormBalance worm;
};

struct Balance {
    CraftBalance craft;
    CollectionBalance collection;
    BonusBalance bonuses;
    UpgradeBalance upgrades;
    MobBalance mobs;
    ShootingMobBalance shootingMob;
    BossBalance bosses;
};

// A value outside its field's range stops the load with the field and the range.
Balance ReadBalance(const AssetReader& root);
Result<Balance> LoadBalance(const std::filesystem::path& file);

// The balance file, relative to the asset folder.
inline constexpr const char* BALANCE_FILE = "balance.json";

}  // namespace dg
