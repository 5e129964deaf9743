#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dg {

// The designer-facing task family: the same wave script as a chapter, with mob kinds written
// as text whose second word is a row number of the target chapter's enemy table. Nothing in
// the running game reads it; `driftgrid convert-tasks IN OUT` turns it into chapter waves.

struct EnemyTask {
    float health = 0.0f;
    float damage = 0.0f;
    float speed = 0.0f;
    float experience = 0.0f;
};

struct WaveMobTask {
    std::string templateText;  // "word N ...": N is the decimal row number
    const std::string& TemplateString() const { return templateText; }
};

struct WaveTask {
    float time = 0.0f;
    int count = 0;
    std::vector<WaveMobTask> mobs;
    std::string waveStartTime;
    std::string waveEndTime;

    int Mobs() const { return static_cast<int>(mobs.size()); }
    const WaveMobTask& GetMob(int index) const { return mobs[static_cast<size_t>(index)]; }
    float GetTime() const { return time; }
    int GetCount() const { return count; }
    float GetSpawnTime() const { return time / static_cast<float>(count); }
};

struct ChapterConfigTask {
    std::vector<EnemyTask> enemies;  // the task's own rows; not carried over
    std::vector<WaveTask> waves;
    std::string chapterTime;
    std::string experienceByMob;  // a free designer note
    std::string pattern;          // the translator's pattern, given to every translated wave
};

// The row number in a task mob text: split at every single space (empty pieces kept), the
// second piece parsed as a decimal integer. Fails (with the reason in `error`) on fewer than
// two pieces, a second piece that is not a decimal integer, or a number outside [0, rows).
std::optional<int> TaskRowNumber(const std::string& text, int rows, std::string& error);

// Rewrites the waves of the chapter file `out` from the task chapter `in`, keeping the
// chapter's enemy table, level curve and multiplier; the time labels are recomputed. The
// task rows are resolved against the chapter's enemy table (`<folder of out>/<name>.json`)
// and the pattern must exist in `<folder of out>/patterns.json`. Returns 0 on success; on
// failure 1 with a message naming the file and the field, and `out` unchanged.
int ConvertTasks(const std::filesystem::path& in, const std::filesystem::path& out,
                 std::string& error);

}  // namespace dg
