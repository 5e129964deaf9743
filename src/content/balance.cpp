/*
 * Reads the tuning numbers from a JSON asset into a Balance and checks each number's range as it
 * is read. LoadBalance hands the file to LoadAsset with ReadBalance as the reader, and ReadBalance
 * gives each section to a function of its own. Those fetch numbers through InRange, Positive and
 * IntInRange, so a bad value is reported against its own field. Which helper a field uses decides
 * whether zero is allowed.
 */
#include "content/balance.h"

#include <fmt/format.h>

#include <string_view>

namespace dg {

namespace {

// Ranges are wide on purpose: they catch a slip of the keyboard (a sign, a unit, a missing
// point), not a bold design.
constexpr float MAX_SECONDS = 3600.0f;
constexpr float MAX_DISTANCE = 500.0f;
constexpr float MAX_SPEED = 1000.0f;
// Also the upper limit for damage and for money, not only for health.
constexpr int32_t MAX_HEALTH = 1000000;

// Both ends are allowed.
float InRange(const AssetReader& r, std::string_view field, float min, float max) {
    const float value = r.ReadFloat(field);
    // Written as a negated "inside" test so that NaN fails as well: its comparisons are all false,
    // and value < min || value > max would let it through. The optional is dereferenced unchecked,
    // relying on the ReadFloat above having found the field.
    if (!(value >= min && value <= max))
        r.ReadOptional(field)->Fail(fmt::format("must be from {} to {}, got {}", min, max, value));
    return value;
}

// Zero would stop the thing from working at all (a trigger nobody touches, a shot every
// frame), so these must be above it.
float Positive(const AssetReader& r, std::string_view field, float max) {
    const float value = r.ReadFloat(field);
    // Zero fails and max itself passes: a timer may be 3600 seconds but not 0. NaN fails here too,
    // for the same reason as in InRange.
    if (!(value > 0.0f && value <= max))
        r.ReadOptional(field)->Fail(
            fmt::format("must be above 0 and at most {}, got {}", max, value));
    return value;
}

// Integers have no NaN, so the plain outside test is enough. Both ends are allowed.
int32_t IntInRange(const AssetReader& r, std::string_view field, int32_t min, int32_t max) {
    const int32_t value = r.ReadInt(field);
    if (value < min || value > max)
        r.ReadOptional(field)->Fail(fmt::format("must be from {} to {}, got {}", min, max, value));
    return value;
}

CraftBalance ReadCraft(const AssetReader& r) {
    CraftBalance out;
    out.playerSpeed = Positive(r, "playerSpeed", MAX_SPEED);
    // These two names are the ones the file can use; a new GuardMotion value needs an entry here
    // before it can be chosen.
    out.guardMotion = r.ReadEnum<GuardMotion>(
        "guardMotion", {{"OUTLINE", GuardMotion::OUTLINE}, {"ROUND", GuardMotion::ROUND}});
    return out;
}

CollectionBalance ReadCollection(const AssetReader& r) {
    CollectionBalance out;
    out.range = Positive(r, "range", MAX_DISTANCE);
    out.orbRadius = Positive(r, "orbRadius", MAX_DISTANCE);
    out.bonusRadius = Positive(r, "bonusRadius", MAX_DISTANCE);
    return out;
}

BonusBalance ReadBonuses(const AssetReader& r) {
    BonusBalance out;
    out.spawnRange = Positive(r, "spawnRange", MAX_DISTANCE);
    out.spawnTimer = Positive(r, "spawnTimer", MAX_SECONDS);
    // Zero is allowed and makes the bonuses come at even intervals. With a timer of 10 and a
    // jitter of 5 the gaps lie between 10 and 15 seconds.
    out.spawnJitter = InRange(r, "spawnJitter", 0.0f, MAX_SECONDS);
    const AssetReader bomb = r.ReadObject("bomb");
    out.bomb.radius = Positive(bomb, "radius", MAX_DISTANCE);
    out.bomb.damage = InRange(bomb, "damage", 0.0f, static_cast<float>(MAX_HEALTH));
    // Percent of the stock health; healing is capped at full health anyway.
    out.heal.amount = IntInRange(r.ReadObject("heal"), "amount", 0, 100);
    out.magnet.pullSpeed = Positive(r.ReadObject("magnet"), "pullSpeed", MAX_SPEED);
    out.money.amount = IntInRange(r.ReadObject("money"), "amount", 0, MAX_HEALTH);
    return out;
}

UpgradeBalance ReadUpgrades(const AssetReader& r) {
    UpgradeBalance out;
    out.healAmount = IntInRange(r, "healAmount", 0, 100);
    return out;
}

MobBalance ReadMobs(const AssetReader& r) {
    MobBalance out;
    out.contactCooldown = Positive(r, "contactCooldown", MAX_SECONDS);
    return out;
}

ShootingMobBalance ReadShootingMob(const AssetReader& r) {
    ShootingMobBalance out;
    out.timeToShoot = Positive(r, "timeToShoot", MAX_SECONDS);
    out.bulletSpeed = Positive(r, "bulletSpeed", MAX_SPEED);
    out.range = Positive(r, "range", MAX_DISTANCE);
    // A factor of 0 makes the shots harmless; 2.5 turns a contact damage of 10 into 25.
    out.bulletDamageFactor = InRange(r, "bulletDamageFactor", 0.0f, 1000.0f);
    return out;
}

BossBalance ReadBosses(const AssetReader& r) {
    BossBalance out;
    const AssetReader golem = r.ReadObject("golem");
    out.golem.speed = Positive(golem, "speed", MAX_SPEED);
    out.golem.moveTimer = Positive(golem, "moveTimer", MAX_SECONDS);
    // At least one bullet, while the damage below may be 0.
    out.golem.bulletCount = IntInRange(golem, "bulletCount", 1, 360);
    out.golem.shootDamage = IntInRange(golem, "shootDamage", 0, MAX_HEALTH);
    const AssetReader whale = r.ReadObject("whale");
    out.whale.shootTimer = Positive(whale, "shootTimer", MAX_SECONDS);
    out.whale.shootDamage = IntInRange(whale, "shootDamage", 0, MAX_HEALTH);
    // The volley fires from the second muzzle, so there must be one.
    out.whale.muzzles = IntInRange(whale, "muzzles", 2, 16);
    out.whale.fanDegrees = InRange(whale, "fanDegrees", 0.0f, 360.0f);
    const AssetReader worm = r.ReadObject("worm");
    out.worm.speed = Positive(worm, "speed", MAX_SPEED);
    out.worm.dashTimer = Positive(worm, "dashTimer", MAX_SECONDS);
    return out;
}

}  // namespace

// Sections are read in this order, so when several values are out of range the first one met here
// is the one that stops the load. A new section needs its struct in Balance, a reader above and a
// line here.
Balance ReadBalance(const AssetReader& root) {
    Balance out;
    out.craft = ReadCraft(root.ReadObject("craft"));
    out.collection = ReadCollection(root.ReadObject("collection"));
    out.bonuses = ReadBonuses(root.ReadObject("bonuses"));
    out.upgrades = ReadUpgrades(root.ReadObject("upgrades"));
    out.mobs = ReadMobs(root.ReadObject("mobs"));
    out.shootingMob = ReadShootingMob(root.ReadObject("shootingMob"));
    out.bosses = ReadBosses(root.ReadObject("bosses"));
    return out;
}

Result<Balance> LoadBalance(const std::filesystem::path& file) {
    return LoadAsset(file, ReadBalance);
}

}  // namespace dg
