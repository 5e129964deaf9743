/*
 * Reads chapters, enemy tables and pattern libraries from JSON and refuses bad values with an
 * error placed on the field or entry at fault. LoadChapter loads the enemy table and the patterns
 * before the waves, because each wave's pattern name and mob templates are checked against them.
 * Problems are thrown from inside the reading functions, and the public loaders hand them back as
 * a Result. The waves are also tallied as they are read, to bound the mobs the whole chapter would
 * pool.
 */
#include "enemies/chapter_loader.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "enemies/circle_pattern.h"
#include "enemies/diagonal_pattern.h"
#include "platform/assets/asset_ranges.h"

namespace dg {

namespace {

// Wide on purpose: the ranges catch a slip (a sign, a unit, a missing point), not a bold
// chapter. Zero is refused where it stops the thing working: a mob with no health, a wave that
// lasts no time (the chapter would loop every frame), a ring of radius 0 on the craft itself.
constexpr FloatRange SECONDS{0.0f, 3600.0f, true};
// The third value shuts out the minimum itself; a range without it, such as AMOUNT, accepts 0.
constexpr FloatRange DISTANCE{0.0f, 500.0f, true};
constexpr FloatRange SPEED{0.0f, 1000.0f, true};
constexpr FloatRange HEALTH{0.0f, 1e6f, true};
constexpr FloatRange AMOUNT{0.0f, 1e6f};  // damage and experience: 0 is a harmless mob
// A full turn either way, so -90 and 270 are both accepted.
constexpr FloatRange ANGLE{-360.0f, 360.0f};
constexpr FloatRange CURVE_MULTIPLIER{0.0f, 1000.0f, true};
// Experience for the next level: at 0 every kill would be a level.
constexpr FloatRange EXPERIENCE_PER_LEVEL{0.0f, 1e6f, true};

std::shared_ptr<const PatternBase> ReadPattern(const AssetReader& entry) {
    const std::string type = entry.ReadString("type");
    if (type == "CirclePattern") {
        const float inside = ReadFloatIn(entry, "_insideRadius", DISTANCE);
        const float outside = ReadFloatIn(entry, "_outsideRadius", DISTANCE);
        // Equal radii pass: 10 and 10 make a ring without width.
        if (outside < inside) {
            // The field was read just above, so the optional look-up finds it and the error lands
            // on that field instead of the whole entry.
            entry.ReadOptional("_outsideRadius")
                ->Fail("must not be less than '_insideRadius' (" + ShortText(inside) + "), got " +
                       ShortText(outside));
        }
        return std::make_shared<CirclePattern>(inside, outside);
    }
    if (type == "DiagonalPattern") {
        std::vector<float> angles = entry.ReadList(
            "_angles", [](const AssetReader& angle) { return AsFloatIn(angle, ANGLE); });
        if (angles.empty()) entry.ReadArray("_angles").Fail("a diagonal pattern needs an angle");
        return std::make_shared<DiagonalPattern>(std::move(angles),
                                                 ReadFloatIn(entry, "_radius", DISTANCE));
    }
    // Fail has to throw: no pattern is left to return after it.
    entry.ReadOptional("type")->Fail("unknown pattern type '" + type +
                                     "' (CirclePattern, DiagonalPattern)");
}

std::shared_ptr<EnemyConfig> ReadEnemyConfig(const AssetReader& root,
                                             const TemplateLookup& templates) {
    std::vector<Enemy> rows = root.ReadList("_enemies", [&](const AssetReader& row) {
        // The name is resolved to a template pointer here, and later look-ups compare that
        // pointer. If two rows name the same mob, both load but GetEnemyByObject answers with the
        // first.
        const Prefab* mob = row.ReadRef("_mob", templates);
        const float health = ReadFloatIn(row, "_health", HEALTH);
        const float damage = ReadFloatIn(row, "_damage", AMOUNT);
        const float speed = ReadFloatIn(row, "_speed", SPEED);
        return Enemy(health, damage, speed, ReadFloatIn(row, "_experience", AMOUNT), mob);
    });
    return std::make_shared<EnemyConfig>(std::move(rows));
}

// The pools the wave manager will make, counted the way it sizes them: one per mob kind,
// twice the count of the largest wave that uses it.
class PoolTally {
public:
    // The mobs in all pools once `wave` is counted.
    int64_t Add(const Wave& wave) {
        // A kind keeps the largest need, not the sum: waves of 100 and 150 mobs that share a kind
        // need a pool of 300, not 500. Listing a kind twice in one wave changes nothing for the
        // same reason.
        for (int m = 0; m < wave.Mobs(); ++m) {
            const Prefab* mob = wave.GetMob(m);
            auto it = std::find_if(pools_.begin(), pools_.end(),
                                   [&](const Pool& p) { return p.mob == mob; });
            if (it == pools_.end()) {
                pools_.push_back({mob, wave.PoolSize()});
            } else {
                it->size = std::max(it->size, wave.PoolSize());
            }
        }
        // Summed afresh each time, since a wave can enlarge an old pool as well as add new ones.
        int64_t total = 0;
        for (const Pool& p : pools_)
            total += p.size;
        return total;
    }

private:
    struct Pool {
        const Prefab* mob;
        int size;
    };
    std::vector<Pool> pools_;
};

}  // namespace

std::shared_ptr<const PatternBase> PatternLibrary::Find(std::string_view name) const {
    auto it = patterns.find(name);
    return it == patterns.end() ? nullptr : it->second;
}

Result<PatternLibrary> LoadPatterns(const std::filesystem::path& file) {
    return LoadAsset(file, [](const AssetReader& root) {
        PatternLibrary library;
        const AssetReader list = root.ReadArray("patterns");
        for (size_t i = 0; i < list.Size(); ++i) {
            const AssetReader entry = list.At(i);
            std::string name = entry.ReadString("name");
            // Emplacing an existing key would silently keep the first pattern and drop the second,
            // so a repeated name is refused before that.
            if (library.patterns.count(name)) entry.Fail("pattern '" + name + "' is named twice");
            library.patterns.emplace(std::move(name), ReadPattern(entry));
        }
        return library;
    });
}

Result<std::shared_ptr<EnemyConfig>> LoadEnemyConfig(const std::filesystem::path& file,
                                                     const TemplateLookup& templates) {
    return LoadAsset(file,
                     [&](const AssetReader& root) { return ReadEnemyConfig(root, templates); });
}

Result<std::shared_ptr<ChapterConfig>> LoadChapter(const std::filesystem::path& file,
                                                   const TemplateLookup& templates) {
    // Referenced files are looked for beside the chapter: with "_enemyConfig" set to "easy",
    // easy.json is read from the chapter's own folder.
    const std::filesystem::path folder = file.parent_path();
    return LoadAsset(file, [&](const AssetReader& root) {
        // The referenced assets first: their own errors name their own files.
        const std::string tableName = root.ReadString("_enemyConfig");
        auto table = LoadEnemyConfig(folder / (tableName + ".json"), templates);
        // The lambda returns a chapter, not a Result, so the inner failure is thrown to become the
        // failure of the whole load.
        if (!table) throw AssetException(table.Error());
        auto patterns = LoadPatterns(folder / PATTERNS_FILE);
        if (!patterns) throw AssetException(patterns.Error());
        const EnemyConfig& enemies = *table.Value();

        const AssetReader list = root.ReadArray("_waves");
        if (list.Size() == 0) list.Fail("a chapter needs at least one wave");
        std::vector<Wave> waves;
        PoolTally pools;
        for (size_t i = 0; i < list.Size(); ++i) {
            const AssetReader entry = list.At(i);
            const float time = ReadFloatIn(entry, "_time", WAVE_SECONDS);
            const int count = entry.ReadInt("_count");
            // A count of 0 would make the spawn interval infinite and starve every later wave.
            if (count < 1) entry.ReadOptional("_count")->Fail("a wave must spawn at least one mob");
            // Refused before the wave is built. With at most 5,000 mobs PoolSize gives at most
            // 10,000, below its own cap, so the tally further down works with uncut sizes.
            if (count > MAX_WAVE_COUNT) {
                entry.ReadOptional("_count")->Fail(
                    "a wave spawns at most " + std::to_string(MAX_WAVE_COUNT) +
                    " mobs (each is made when the run starts), got " + std::to_string(count));
            }
            // Waves that name the same pattern share one object, which outlives the local library
            // through its shared pointer.
            auto pattern = entry.ReadRef(
                "_pattern", [&](std::string_view name) { return patterns.Value().Find(name); },
                "pattern");
            const AssetReader mobList = entry.ReadArray("_mobs");
            if (mobList.Size() == 0) mobList.Fail("a wave needs at least one mob entry");
            std::vector<WaveMob> mobs;
            for (size_t m = 0; m < mobList.Size(); ++m) {
                const AssetReader mob = mobList.At(m);
                const Prefab* templ = mob.AsRef(templates);
                // Without a row, GetEnemyData would return null for this mob during the run, so
                // the gap is reported at load time.
                if (!enemies.GetEnemyByObject(templ)) {
                    mob.Fail("template '" + mob.AsString() + "' has no row in enemy table '" +
                             tableName + "'");
                }
                mobs.emplace_back(templ);
            }
            // The stored labels are not used: ChapterConfig::Validate derives them again from the
            // durations.
            entry.Ignore("WaveStartTime");
            entry.Ignore("WaveEndTime");
            waves.emplace_back(std::move(mobs), time, count, std::move(pattern));
            // Counted after the wave is built, as `mobs` has been moved into it, and after each
            // wave, so the error falls on the one that crosses the limit. Two kinds at 5,000 mobs
            // each reach exactly 20,000 and pass; a third kind with a single mob makes 20,002 and
            // fails.
            const int64_t pooled = pools.Add(waves.back());
            if (pooled > MAX_CHAPTER_POOL_MOBS) {
                entry.ReadOptional("_count")->Fail(
                    "the chapter's mob pools would hold " + std::to_string(pooled) +
                    " mobs, at most " + std::to_string(MAX_CHAPTER_POOL_MOBS) +
                    " (a mob kind's pool is twice its largest wave's count)");
            }
        }
        root.Ignore("_chapterTime");
        AnimationCurve curve = root.ReadCurve("_levelCurve");
        if (curve.Length() == 0) root.ReadOptional("_levelCurve")->Fail("needs at least one key");
        for (const Keyframe& key : curve.keys) {
            // Written as a negated test so that a NaN, which fails every comparison, is refused
            // too. Only the keys are checked, before the multiplier is applied: a key of 10 with a
            // multiplier of 2 costs 20 experience in play.
            if (!(key.value > EXPERIENCE_PER_LEVEL.min && key.value <= EXPERIENCE_PER_LEVEL.max)) {
                root.ReadOptional("_levelCurve")
                    ->Fail("the experience for a level must be above 0 and at most 1e+06, got " +
                           ShortText(key.value) + " at time " + ShortText(key.time));
            }
        }
        // A chapter that leaves the multiplier out gets 1, which keeps the curve's values as they
        // are.
        const float multiplier = ReadFloatIn(root, "_curveMultiplier", CURVE_MULTIPLIER, 1.0f);
        // The constructor runs Validate, so the time labels are ready when the chapter is
        // returned.
        return std::make_shared<ChapterConfig>(table.Value(), std::move(waves), std::move(curve),
                                               multiplier);
    });
}

}  // namespace dg
