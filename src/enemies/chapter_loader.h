#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "enemies/chapter_config.h"
#include "platform/assets/asset_ranges.h"
#include "platform/assets/asset_reader.h"
#include "platform/scene/prefab.h"

namespace dg {

class PatternBase;

// The spawn patterns of a folder, by asset name.
struct PatternLibrary {
    std::map<std::string, std::shared_ptr<const PatternBase>, std::less<>> patterns;

    std::shared_ptr<const PatternBase> Find(std::string_view name) const;
};

// File layout of a chapter folder: the chapter names its enemy table by asset name
// (`<folder>/<name>.json`) and its waves name patterns of `<folder>/patterns.json`.
inline constexpr const char* PATTERNS_FILE = "patterns.json";

// How long one wave may last: a wave of 0 s would loop the chapter every frame. The task
// converter checks the same, so a converted chapter always loads.
inline constexpr FloatRange WAVE_SECONDS{0.0f, 3600.0f, true};

// patterns.json: {"patterns": [{"name": "ring", "type": "CirclePattern", "_insideRadius": 14,
// "_outsideRadius": 18}, {"name": "wedge", "type": "DiagonalPattern", "_angles": [0, 90],
// "_radius": 20}]}
Result<PatternLibrary> LoadPatterns(const std::filesystem::path& file);

// {"_enemies": [{"_mob": "MobCrab", "_health": 10, "_damage": 5, "_speed": 3,
// "_experience": 1}, ...]}
Result<std::shared_ptr<EnemyConfig>> LoadEnemyConfig(const std::filesystem::path& file,
                                                     const TemplateLookup& templates);

// {"_enemyConfig": "enemies_1", "_waves": [{"_time": 30, "_count": 20, "_pattern": "ring",
// "_mobs": ["MobCrab", ...]}, ...], "_levelCurve": [[0, 5], [1, 400]], "_curveMultiplier": 1}
// The time labels ("_chapterTime", "WaveStartTime", "WaveEndTime") may be present and are
// recomputed. Rejected with a message naming the file and the wave: no waves, a wave without
// mob entries, a count below 1 or above MAX_WAVE_COUNT, a duration out of its range, a template
// without an enemy row.
Result<std::shared_ptr<ChapterConfig>> LoadChapter(const std::filesystem::path& file,
                                                   const TemplateLookup& templates);

}  // namespace dg
