#include "content/stress_chapter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "content/game_assembly.h"
#include "enemies/chapter_config.h"
#include "enemies/circle_pattern.h"

namespace dg {

namespace {
constexpr const char* KINDS[] = {"MobCrab", "MobRay", "MobBrute"};
constexpr int KIND_COUNT = 3;
constexpr float WAVE_SECONDS = 2.0f;
// Ten minutes of waves, as long as the first chapter: each time a chapter comes round the
// player's level rises, and a loop of a few seconds would raise it every few seconds.
constexpr int WAVES = 300;
}  // namespace

std::shared_ptr<ChapterConfig> MakeStressChapter(const ChapterConfig& loaded,
                                                 const GameContent& content, int mobs,
                                                 std::string& error) {
    mobs = std::clamp(mobs, 1, MAX_STRESS_MOBS);
    std::vector<Enemy> rows;
    std::vector<Wave> waves;
    // The frame benchmark's ring, wider for a bigger crowd so it is not one heap.
    const float outside = std::max(40.0f, 0.4f * std::sqrt(static_cast<float>(mobs)));
    auto ring = std::make_shared<CirclePattern>(12.0f, outside);
    int left = mobs;
    int counts[KIND_COUNT] = {};
    for (int k = 0; k < KIND_COUNT; ++k) {
        const Prefab* templ = content.FindMob(KINDS[k]);
        const Enemy* row = templ ? loaded.GetEnemyData(templ) : nullptr;
        if (!row) {
            error = std::string("--stress: the chapter has no row for ") + KINDS[k];
            return nullptr;
        }
        // Harmless: the craft would sink under the first touches of such a crowd, and the run
        // is there to be watched and timed.
        rows.emplace_back(row->Health(), 0.0f, row->Speed(), row->Experience(), templ);
        counts[k] = k == KIND_COUNT - 1 ? left : mobs / KIND_COUNT;
        left -= counts[k];
    }
    // Each wave asks for a whole kind's share; the handlers (as many as the mobs) hold the
    // field at `mobs`, so a wave brings back only what the guns took.
    for (int w = 0; w < WAVES; ++w) {
        const int k = w % KIND_COUNT;
        waves.emplace_back(std::vector<WaveMob>{WaveMob(rows[static_cast<size_t>(k)].Mob())},
                           WAVE_SECONDS, counts[k], ring);
    }
    auto chapter = std::make_shared<ChapterConfig>(std::make_shared<EnemyConfig>(std::move(rows)),
                                                   std::move(waves), loaded.LevelCurve(),
                                                   loaded.CurveMultiplier());
    chapter->Validate();
    return chapter;
}

}  // namespace dg
