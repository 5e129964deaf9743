/*
 * Turns a calendar day into a number that serves as random seed, display text and settings key,
 * and switches the daily run on the engine. A seed of zero stands for no day, and Begin then
 * changes nothing.
 */
#include "services/daily_run.h"

#include "platform/scene/engine.h"

namespace dg::DailyRun {

uint64_t SeedFor(std::chrono::year_month_day day) {
    // 2026-12-25 adds up as 20260000 + 1200 + 25.
    return static_cast<uint64_t>(static_cast<int>(day.year())) * 10000u +
           static_cast<unsigned>(day.month()) * 100u + static_cast<unsigned>(day.day());
}

uint64_t SeedForToday() {
    return SeedFor(std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now()));
}

std::string DayText(uint64_t seed) {
    const std::string digits = std::to_string(seed);
    if (digits.size() < 5) return digits;
    // The last four digits are month and day, whatever the year's length; shorter numbers were
    // returned as they are.
    const size_t year = digits.size() - 4;
    return digits.substr(0, year) + "-" + digits.substr(year, 2) + "-" + digits.substr(year + 2);
}

std::string BestTimeKey(uint64_t seed) {
    return "DailyBest." + std::to_string(seed);
}

bool Playing(const Engine& engine) {
    return engine.DailyPlaying() && engine.TodaysSeed() != 0;
}

void Begin(Engine& engine) {
    if (engine.TodaysSeed() == 0) return;
    engine.SetDailyPlaying(true);
    engine.ReseedAtSceneSwitch(engine.TodaysSeed());
}

void End(Engine& engine) {
    engine.SetDailyPlaying(false);
}

}  // namespace dg::DailyRun
