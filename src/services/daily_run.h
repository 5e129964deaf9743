#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace dg {

class Engine;

// The run of the day: one seed per calendar day (UTC), the same for every player, with its
// own best time. Which day it is comes from the engine (the program sets it), so a replay
// plays the day it was recorded on.
namespace DailyRun {

// 2026-12-25 -> 20261225: readable, and never 0.
uint64_t SeedFor(std::chrono::year_month_day day);
// Today's, by the system clock (UTC).
uint64_t SeedForToday();
// 20261225 -> "2026-12-25".
std::string DayText(uint64_t seed);
// The settings key of a day's best time: "DailyBest.20261225".
std::string BestTimeKey(uint64_t seed);

// Whether the player is on the daily run; false when no day is set.
bool Playing(const Engine& engine);
// Starts or leaves the daily run; call before the scene reload that starts the next run. On
// it the engine's random numbers restart from the day's seed when the reload comes (each
// try at the day is the same run), else they go on as they are.
void Begin(Engine& engine);
void End(Engine& engine);

}  // namespace DailyRun

}  // namespace dg
