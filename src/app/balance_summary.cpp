/*
 * Turns run reports into rows, and rows into the CSV, the Markdown summary and two charts.
 * ReadBalanceRow checks and copies one JSON report; the other public functions work on the
 * collected rows and keep no state between calls. Failed runs keep their line in the CSV and are
 * listed in the summary, but the statistics and charts take only what Finished lets through. Two
 * clocks run side by side: levels by minute follow the run's own clock, while the survival curve
 * follows the time played, counted in frames.
 */
#include "app/balance_summary.h"

#include <fmt/core.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>

namespace dg {

namespace {

// The pointers lead into the caller's rows, so they hold only while that vector is neither changed
// nor destroyed.
std::vector<const BalanceRow*> Finished(const std::vector<BalanceRow>& rows) {
    std::vector<const BalanceRow*> done;
    for (const BalanceRow& row : rows) {
        if (row.ok) done.push_back(&row);
    }
    return done;
}

// Offers and picks are joined so that a kind that was shown but never picked still gets its column
// and table line. The set is sorted, which gives the CSV header and its cells the same order.
std::set<std::string> Kinds(const std::vector<BalanceRow>& rows) {
    std::set<std::string> kinds;
    for (const BalanceRow& row : rows) {
        for (const auto& [kind, n] : row.offers)
            kinds.insert(kind);
        for (const auto& [kind, n] : row.cards)
            kinds.insert(kind);
    }
    return kinds;
}

// A kind missing from a run's map counts as 0; find leaves the map as it is.
int Count(const std::map<std::string, int>& counts, const std::string& kind) {
    const auto it = counts.find(kind);
    return it == counts.end() ? 0 : it->second;
}

// A kind's name as a CSV column may hold it: letters, digits and '_' only.
std::string Column(const std::string& kind) {
    // A kind named "a-b" becomes cards_a_b, so no comma or quote can break the header. The cast
    // matters because isalnum is undefined for negative char values.
    std::string column = "cards_";
    for (const char c : kind)
        column += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return column;
}

std::string Percent(double share) {
    return fmt::format("{:.0f} %", share * 100.0);
}

// The levels of the runs alive at the end of whole minute `minute` (1-based).
std::vector<double> LevelsAt(const std::vector<const BalanceRow*>& runs, size_t minute) {
    // A run whose list is too short had not reached the minute and is left out, not counted as 0:
    // with lists of 3 and 1 entries, minute 2 gives one level. The minute must be at least 1,
    // since it indexes one place back.
    std::vector<double> levels;
    for (const BalanceRow* run : runs) {
        if (run->levelByMinute.size() >= minute) levels.push_back(run->levelByMinute[minute - 1]);
    }
    return levels;
}

}  // namespace

// A missing member or a wrong type throws inside and comes back as a row with a problem. Members
// read before that point keep their values, so callers must look at `ok` before using the numbers.
BalanceRow ReadBalanceRow(uint64_t seed, const nlohmann::json& r) {
    BalanceRow row;
    row.seed = seed;
    try {
        row.secondsSurvived = r.at("seconds_survived").get<double>();
        // Frames are a fixed 1/60 s, so 10800 of them are 180 s however fast the machine played
        // them.
        row.secondsPlayed = static_cast<double>(r.at("frames").get<int64_t>()) / 60.0;
        row.gameOver = r.at("game_over").get<bool>();
        // The one member that may be absent or null; lostTo is then left alone and the CSV writes
        // "none" for an empty one.
        if (r.contains("lost_to") && !r["lost_to"].is_null())
            row.lostTo = r["lost_to"].get<std::string>();
        row.kills = r.at("kills").get<int>();
        row.level = r.at("level").get<int>();
        row.modulesPeak = r.at("modules_peak").get<int>();
        row.coins = r.at("coins_earned").get<int>();
        row.bossesMet = r.at("bosses_met").get<int>();
        row.bossesKilled = r.at("bosses_killed").get<int>();
        row.cardsPicked = r.at("cards_picked").get<int>();
        row.cards = r.at("cards_by_kind").get<std::map<std::string, int>>();
        row.offers = r.at("offers_by_kind").get<std::map<std::string, int>>();
        row.levelByMinute = r.at("pacing").at("level_by_minute").get<std::vector<int>>();
        // Checked before `ok` is set, so a report that belongs to another seed is never counted.
        if (r.at("seed").get<uint64_t>() != seed) throw std::runtime_error("another seed's report");
        row.ok = true;
    } catch (const std::exception& e) {
        row.ok = false;
        row.problem = std::string("unreadable report: ") + e.what();
    }
    return row;
}

// Takes the values by copy because it sorts them; the caller's order is kept. No values give 0.
double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    // The rank is a position between sorted values: for 10, 20, 30, 40 and p = 25 it is 0.25 * 3 =
    // 0.75, which lies three quarters of the way from 10 to 20 and gives 17.5.
    const double rank = std::clamp(p, 0.0, 100.0) / 100.0 * static_cast<double>(values.size() - 1);
    const auto below = static_cast<size_t>(std::floor(rank));
    // At p = 100 the rank is the last index and there is no value above it, so the last one is
    // used twice.
    const size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (rank - static_cast<double>(below));
}

std::string BalanceCsv(const std::vector<BalanceRow>& rows) {
    const std::set<std::string> kinds = Kinds(rows);
    // These names, the format of a finished row and the commas of a failed row describe the same
    // columns and must be changed together.
    std::string csv =
        "seed,status,seconds_survived,seconds_played,game_over,lost_to,kills,level,modules_peak,"
        "coins,"
        "bosses_met,bosses_killed,cards_picked";
    for (const std::string& kind : kinds)
        csv += "," + Column(kind);
    csv += "\n";
    for (const BalanceRow& row : rows) {
        if (!row.ok) {
            // The cells stay empty instead of 0, so a failed run cannot pull down an average taken
            // over the column.
            csv += fmt::format("{},failed,,,,,,,,,,,", row.seed);
            for (size_t i = 0; i < kinds.size(); ++i)
                csv += ",";
            csv += "\n";
            continue;
        }
        csv += fmt::format("{},ok,{:.2f},{:.2f},{},{},{},{},{},{},{},{},{}", row.seed,
                           row.secondsSurvived, row.secondsPlayed, row.gameOver ? 1 : 0,
                           row.lostTo.empty() ? "none" : row.lostTo, row.kills, row.level,
                           row.modulesPeak, row.coins, row.bossesMet, row.bossesKilled,
                           row.cardsPicked);
        for (const std::string& kind : kinds)
            csv += fmt::format(",{}", Count(row.cards, kind));
        csv += "\n";
    }
    return csv;
}

std::string BalanceSummary(const std::vector<BalanceRow>& rows, double minutes,
                           double wallSeconds) {
    const std::vector<const BalanceRow*> runs = Finished(rows);
    std::string md = "# Balance sweep\n\n";
    md += fmt::format(
        "{} seeds ({} to {}), {:g} minutes each at most; {} runs finished, {} failed; "
        "{:.0f} s of wall time.\n\n",
        rows.size(), rows.empty() ? 0 : rows.front().seed, rows.empty() ? 0 : rows.back().seed,
        minutes, runs.size(), rows.size() - runs.size(), wallSeconds);
    for (const BalanceRow& row : rows) {
        if (!row.ok) md += fmt::format("- seed {} failed: {}\n", row.seed, row.problem);
    }
    // Past this point there is at least one run, so the divisions by `n` below are sound.
    if (runs.empty()) return md + "\nNo run finished: nothing to summarise.\n";

    std::vector<double> survived, played;
    int lived = 0, lostToBoss = 0, lostToWave = 0;
    for (const BalanceRow* run : runs) {
        survived.push_back(run->secondsSurvived);
        played.push_back(run->secondsPlayed);
        // Being alive is read from gameOver and the cause from lostTo, so a lost run with some
        // other cause is in none of the three counts.
        if (!run->gameOver) ++lived;
        if (run->lostTo == "boss") ++lostToBoss;
        if (run->lostTo == "wave") ++lostToWave;
    }
    const double n = static_cast<double>(runs.size());
    md += "\n## Survival\n\n";
    md += fmt::format(
        "Lived through all {:g} minutes: {} of {} ({}). Lost in a boss fight: {}; to the "
        "waves: {}.\n\n",
        minutes, lived, runs.size(), Percent(lived / n), lostToBoss, lostToWave);
    md += "| seconds | p10 | p25 | median | p75 | p90 | min | max |\n";
    md += "|---|---|---|---|---|---|---|---|\n";
    // Percentiles 0 and 100 are the smallest and largest values, which fill the last two columns.
    const auto distribution = [&](const char* name, const std::vector<double>& v) {
        md +=
            fmt::format("| {} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} | {:.0f} |\n",
                        name, Percentile(v, 10), Percentile(v, 25), Percentile(v, 50),
                        Percentile(v, 75), Percentile(v, 90), Percentile(v, 0), Percentile(v, 100));
    };
    distribution("survived (the run's clock)", survived);
    distribution("played (with boss fights and card picks)", played);
    md +=
        "\nThe run's clock is the time the game shows: it stops for boss fights and while "
        "the cards are up, so it runs behind the minutes played.\n\n";
    md += "![Share of runs alive by minute](survival.png)\n\n";
    md +=
        "*survival.png*: the share of runs still alive (0 to 1, up) against minutes played "
        "(across).\n";

    md += "\n## Level by minute\n\n";
    md +=
        "By the run's clock: the runs whose clock reached the minute, and their levels "
        "then.\n\n";
    md += "| minute | runs there | p25 | median | p75 |\n|---|---|---|---|---|\n";
    // The small addition keeps a value a hair under a whole number from losing a minute:
    // 2.9999999999 counts as 3, while 2.5 still gives 2.
    const auto wholeMinutes = static_cast<size_t>(std::floor(minutes + 1e-9));
    for (size_t m = 1; m <= wholeMinutes; ++m) {
        const std::vector<double> levels = LevelsAt(runs, m);
        // The lists hold one entry per minute from the first, so when no run has this minute none
        // has a later one.
        if (levels.empty()) break;
        md += fmt::format("| {} | {} | {:g} | {:g} | {:g} |\n", m, levels.size(),
                          Percentile(levels, 25), Percentile(levels, 50), Percentile(levels, 75));
    }
    md += "\n![Level reached by minute](level_by_minute.png)\n\n";
    md +=
        "*level_by_minute.png*: the median level (line, up) and the middle half of the runs "
        "(band) against the minute of the run's clock (across).\n";

    md += "\n## Module kinds\n\n";
    md += fmt::format(
        "Pick rate: picks of a kind over its cards offered (the autopilot takes the first card "
        "shown). Win rate: of the runs that picked the kind at least once, the share that lived "
        "through all the minutes; all runs: {}.\n\n",
        Percent(lived / n));
    md += "| kind | offered | picked | pick rate | runs picking | win rate |\n";
    md += "|---|---|---|---|---|---|\n";
    // The kinds come from all rows but the counts from finished runs, so a kind known only from a
    // failed row shows zeros and dashes.
    for (const std::string& kind : Kinds(rows)) {
        int offered = 0, picked = 0, picking = 0, wins = 0;
        for (const BalanceRow* run : runs) {
            offered += Count(run->offers, kind);
            const int p = Count(run->cards, kind);
            picked += p;
            // Picks add up, but a run counts once: three picks of a kind in a run that lived add 3
            // to picked, 1 to picking and 1 to wins.
            if (p > 0) {
                ++picking;
                if (!run->gameOver) ++wins;
            }
        }
        // A dash stands where there is nothing to divide by, which keeps "never offered" apart
        // from a rate of 0 %.
        md +=
            fmt::format("| {} | {} | {} | {} | {} | {} |\n", kind, offered, picked,
                        offered > 0 ? Percent(static_cast<double>(picked) / offered) : "-", picking,
                        picking > 0 ? Percent(static_cast<double>(wins) / picking) : "-");
    }
    return md;
}

Chart SurvivalChart(const std::vector<BalanceRow>& rows, double minutes) {
    const std::vector<const BalanceRow*> runs = Finished(rows);
    Chart chart;
    // At least one second wide, so that the axis has a length even for 0 minutes.
    chart.xMax = std::max(minutes, 1.0 / 60.0);
    chart.xTick = minutes > 10 ? 2.0 : minutes > 2 ? 1.0 : 0.25;
    chart.yTick = 0.2;
    ChartSeries curve;
    curve.steps = true;
    std::vector<double> losses;
    for (const BalanceRow* run : runs) {
        // Runs that lived add no point; they only hold the curve up through `n`.
        if (run->gameOver) losses.push_back(run->secondsPlayed / 60.0);
    }
    std::sort(losses.begin(), losses.end());
    // At least 1 so the division is valid; with no finished run the curve is a flat line at 0.
    const double n = std::max<double>(1.0, static_cast<double>(runs.size()));
    curve.x.push_back(0.0);
    curve.y.push_back(runs.empty() ? 0.0 : 1.0);
    // Each loss in time order lowers the share by 1/n: of 4 runs with losses at 1.5 and 2 minutes,
    // the points are 1 at the start, 0.75 at 1.5 and 0.5 at 2.
    for (size_t i = 0; i < losses.size(); ++i) {
        curve.x.push_back(losses[i]);
        curve.y.push_back(1.0 - static_cast<double>(i + 1) / n);
    }
    // Carries the last share on to the right edge; without it the curve would end at the last
    // loss.
    curve.x.push_back(chart.xMax);
    curve.y.push_back(curve.y.back());
    chart.series.push_back(std::move(curve));
    return chart;
}

Chart LevelChart(const std::vector<BalanceRow>& rows, double minutes) {
    const std::vector<const BalanceRow*> runs = Finished(rows);
    Chart chart;
    chart.xMin = 0.0;
    // Only whole minutes have levels, so 3.5 minutes give an axis to 3, and anything under one
    // minute still gets an axis to 1.
    chart.xMax = std::max(1.0, std::floor(minutes + 1e-9));
    chart.xTick = chart.xMax > 10 ? 2.0 : 1.0;
    ChartBand band;
    ChartSeries median;
    band.x.push_back(0.0);
    band.low.push_back(1.0);
    band.high.push_back(1.0);
    median.x.push_back(0.0);
    median.y.push_back(1.0);  // every run starts at level 1
    // Follows the upper edge of the band; the median never lies above it, so the line fits too.
    double top = 2.0;
    for (size_t m = 1; m <= static_cast<size_t>(chart.xMax); ++m) {
        const std::vector<double> levels = LevelsAt(runs, m);
        // Both the band and the line stop at the last minute that some run reached.
        if (levels.empty()) break;
        band.x.push_back(static_cast<double>(m));
        band.low.push_back(Percentile(levels, 25));
        band.high.push_back(Percentile(levels, 75));
        median.x.push_back(static_cast<double>(m));
        median.y.push_back(Percentile(levels, 50));
        top = std::max(top, band.high.back());
    }
    chart.yMin = 0.0;
    // Rounds up to a multiple of 5: a top of 11.5 gives 15 with ticks of 2, and the starting 2
    // gives 5 with ticks of 1.
    chart.yMax = std::ceil(top / 5.0) * 5.0;
    chart.yTick = chart.yMax > 20 ? 5.0 : chart.yMax > 10 ? 2.0 : 1.0;
    chart.bands.push_back(std::move(band));
    chart.series.push_back(std::move(median));
    return chart;
}

}  // namespace dg
