#pragma once

#include <cstdint>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/chart_png.h"

namespace dg {

// One autopilot run of a balance sweep, as read back from its report.
struct BalanceRow {
    uint64_t seed = 0;
    bool ok = false;               // the run finished and its report could be read
    std::string problem;           // why not
    double secondsSurvived = 0.0;  // the run's clock, as the game shows it
    double secondsPlayed = 0.0;    // frames played: the clock plus boss fights and card picks
    bool gameOver = false;
    std::string lostTo;  // "boss", "wave", or empty when the craft lived to the end
    int kills = 0;
    int level = 1;
    int modulesPeak = 0;
    int coins = 0;
    int bossesMet = 0;
    int bossesKilled = 0;
    int cardsPicked = 0;
    std::map<std::string, int> cards;   // picked, by kind
    std::map<std::string, int> offers;  // offered, by kind
    std::vector<int> levelByMinute;
};

// Reads an autopilot report; a report that is not one gives a row that is not ok.
BalanceRow ReadBalanceRow(uint64_t seed, const nlohmann::json& report);

// The p-th percentile (0..100) of the values, linearly between the nearest ranks; 0 for none.
double Percentile(std::vector<double> values, double p);

// A row per seed: the figures, then the cards picked of every kind any run saw.
std::string BalanceCsv(const std::vector<BalanceRow>& rows);
// The survival distribution, the lost-to counts, the level by minute and the pick and win
// rates by module kind, with the plots' file names.
std::string BalanceSummary(const std::vector<BalanceRow>& rows, double minutes, double wallSeconds);
// The share of runs alive against minutes played (the --minutes a sweep asks for).
Chart SurvivalChart(const std::vector<BalanceRow>& rows, double minutes);
// The median level, between the quartiles, of the runs whose clock reached each minute.
Chart LevelChart(const std::vector<BalanceRow>& rows, double minutes);

}  // namespace dg
