#include "enemies/chapter_loader.h"

#include <utility>
#include <vector>

#include "enemies/circle_pattern.h"
#include "enemies/diagonal_pattern.h"

namespace dg {

namespace {

std::shared_ptr<const PatternBase> ReadPattern(const AssetReader& entry) {
    const std::string type = entry.ReadString("type");
    if (type == "CirclePattern") {
        return std::make_shared<CirclePattern>(entry.ReadFloat("_insideRadius"),
                                               entry.ReadFloat("_outsideRadius"));
    }
    if (type == "DiagonalPattern") {
        std::vector<float> angles = entry.ReadFloats("_angles");
        if (angles.empty()) entry.ReadArray("_angles").Fail("a diagonal pattern needs an angle");
        return std::make_shared<DiagonalPattern>(std::move(angles), entry.ReadFloat("_radius"));
    }
    entry.ReadOptional("type")->Fail("unknown pattern type '" + type +
                                     "' (CirclePattern, DiagonalPattern)");
}

std::shared_ptr<EnemyConfig> ReadEnemyConfig(const AssetReader& root,
                                             const TemplateLookup& templates) {
    std::vector<Enemy> rows = root.ReadList("_enemies", [&](const AssetReader& row) {
        const Prefab* mob = row.ReadRef("_mob", templates);
        return Enemy(row.ReadFloat("_health"), row.ReadFloat("_damage"), row.ReadFloat("_speed"),
                     row.ReadFloat("_experience"), mob);
    });
    return std::make_shared<EnemyConfig>(std::move(rows));
}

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
    const std::filesystem::path folder = file.parent_path();
    return LoadAsset(file, [&](const AssetReader& root) {
        // The referenced assets first: their own errors name their own files.
        const std::string tableName = root.ReadString("_enemyConfig");
        auto table = LoadEnemyConfig(folder / (tableName + ".json"), templates);
        if (!table) throw AssetException(table.Error());
        auto patterns = LoadPatterns(folder / PATTERNS_FILE);
        if (!patterns) throw AssetException(patterns.Error());
        const EnemyConfig& enemies = *table.Value();

        const AssetReader list = root.ReadArray("_waves");
        if (list.Size() == 0) list.Fail("a chapter needs at least one wave");
        std::vector<Wave> waves;
        for (size_t i = 0; i < list.Size(); ++i) {
            const AssetReader entry = list.At(i);
            const float time = entry.ReadFloat("_time");
            if (time < 0.0f) entry.ReadOptional("_time")->Fail("a wave cannot last less than 0 s");
            const int count = entry.ReadInt("_count");
            // A count of 0 would make the spawn interval infinite and starve every later wave.
            if (count < 1) entry.ReadOptional("_count")->Fail("a wave must spawn at least one mob");
            if (count > MAX_WAVE_MOBS) {
                entry.ReadOptional("_count")->Fail("a wave may spawn at most " +
                                                   std::to_string(MAX_WAVE_MOBS) + " mobs");
            }
            auto pattern = entry.ReadRef(
                "_pattern", [&](std::string_view name) { return patterns.Value().Find(name); },
                "pattern");
            const AssetReader mobList = entry.ReadArray("_mobs");
            if (mobList.Size() == 0) mobList.Fail("a wave needs at least one mob entry");
            std::vector<WaveMob> mobs;
            for (size_t m = 0; m < mobList.Size(); ++m) {
                const AssetReader mob = mobList.At(m);
                const Prefab* templ = mob.AsRef(templates);
                if (!enemies.GetEnemyByObject(templ)) {
                    mob.Fail("template '" + mob.AsString() + "' has no row in enemy table '" +
                             tableName + "'");
                }
                mobs.emplace_back(templ);
            }
            entry.Ignore("WaveStartTime");
            entry.Ignore("WaveEndTime");
            waves.emplace_back(std::move(mobs), time, count, std::move(pattern));
        }
        root.Ignore("_chapterTime");
        AnimationCurve curve = root.ReadCurve("_levelCurve");
        const float multiplier = root.ReadFloat("_curveMultiplier", 1.0f);
        return std::make_shared<ChapterConfig>(table.Value(), std::move(waves), std::move(curve),
                                               multiplier);
    });
}

}  // namespace dg
