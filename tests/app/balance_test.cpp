/*
 * Runs the balance command of the built program and checks its exit codes, its messages and the
 * files it leaves, then tests Percentile directly in the test process. The main test plays each
 * seed of the sweep a second time through --autopilot and holds the CSV row against that report,
 * so both runs need the same --minutes. Every Run overwrites out.txt and err.txt, so whatever a
 * check needs from them must be read before the next Run.
 */
#include <stb/stb_image.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "app/balance_summary.h"
#include "app/binary_run.h"

namespace dg::test {
namespace {

using Balance = BinaryRun;

// Splits on commas alone, with no quoting, so it suits only cells that hold no comma themselves.
// An empty line becomes a row with no cells.
std::vector<std::vector<std::string>> Csv(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> cells;
        std::istringstream cellStream(line);
        for (std::string cell; std::getline(cellStream, cell, ',');)
            cells.push_back(cell);
        // getline gives no last cell after a closing comma: "4,ok," yields "4" and "ok" and then
        // ends. The empty third cell is added here, or the row would come out shorter than the
        // header.
        if (!line.empty() && line.back() == ',') cells.emplace_back();
        rows.push_back(cells);
    }
    return rows;
}

// Three seeds in parallel processes: a row each in the CSV agreeing with that seed's own
// autopilot report, a summary with its sections, and two plots that are PNGs.
TEST_F(Balance, ThreeSeedsGiveTheFilesAndAgreeWithTheirOwnReports) {
    std::filesystem::create_directories(dir / "out" / "work");
    Write("out/work/mine.txt", "kept");  // the output folder's own files are left alone
    ASSERT_EQ(Run("balance --seeds 4-6 --minutes 0.35 --jobs 3 --out " + Path("out")), 0)
        << Output();
    const auto csv = Csv(Read("out/runs.csv"));
    // The header and one row for each of the seeds 4, 5 and 6.
    ASSERT_EQ(csv.size(), 4u) << Read("out/runs.csv");
    const std::vector<std::string>& header = csv[0];
    // Finds a column by its title, so the checks do not depend on the order of the columns.
    const auto column = [&](const std::string& name) {
        const auto it = std::find(header.begin(), header.end(), name);
        EXPECT_NE(it, header.end()) << name;
        return static_cast<size_t>(it - header.begin());
    };
    for (size_t i = 1; i < csv.size(); ++i) {
        ASSERT_EQ(csv[i].size(), header.size()) << i;
        // Rows must stand in seed order, whichever process ended first: row 1 is seed 4 and row 3
        // is seed 6.
        const std::string seed = std::to_string(3 + i);
        EXPECT_EQ(csv[i][column("seed")], seed);
        EXPECT_EQ(csv[i][column("status")], "ok");

        // No --report here, so the report is read from standard output. Each seed gets a data
        // directory of its own, apart from the sweep's folder.
        ASSERT_EQ(Run("--autopilot --report-deterministic --minutes 0.35 --seed " + seed +
                      " --data-dir " + Path("alone" + seed)),
                  0);
        const nlohmann::json r = nlohmann::json::parse(Read("out.txt"));
        // Compared exactly, so the CSV must carry enough digits to read back as the same double.
        EXPECT_EQ(std::stod(csv[i][column("seconds_survived")]),
                  r["seconds_survived"].get<double>());
        // The report counts frames at 60 a second, and the tolerance leaves room for two decimals:
        // 1000 frames are 16.6667 s, and 16.67 in the CSV is 0.0033 away.
        EXPECT_NEAR(std::stod(csv[i][column("seconds_played")]), r["frames"].get<double>() / 60.0,
                    0.005);
        EXPECT_EQ(std::stoi(csv[i][column("kills")]), r["kills"].get<int>());
        EXPECT_EQ(std::stoi(csv[i][column("level")]), r["level"].get<int>());
        EXPECT_EQ(std::stoi(csv[i][column("modules_peak")]), r["modules_peak"].get<int>());
        EXPECT_EQ(std::stoi(csv[i][column("cards_picked")]), r["cards_picked"].get<int>());
        // The kinds must add up to the total, so a card counted under no kind, or under two, shows
        // up here.
        int byKind = 0;
        for (const auto& [kind, n] : r["cards_by_kind"].items()) {
            EXPECT_EQ(std::stoi(csv[i][column("cards_" + kind)]), n.get<int>()) << kind;
            byKind += n.get<int>();
        }
        EXPECT_EQ(byKind, r["cards_picked"].get<int>());
    }
    const std::string summary = Read("out/summary.md");
    for (const char* part :
         {"3 runs finished, 0 failed", "## Survival", "| survived (the run's clock) |",
          "## Level by minute", "## Module kinds", "survival.png", "level_by_minute.png"})
        EXPECT_NE(summary.find(part), std::string::npos) << part << "\n" << summary;
    for (const char* plot : {"out/survival.png", "out/level_by_minute.png"}) {
        int w = 0, h = 0, channels = 0;
        unsigned char* pixels = stbi_load((dir / plot).c_str(), &w, &h, &channels, 3);
        ASSERT_NE(pixels, nullptr) << plot;
        EXPECT_EQ(w, 800);
        EXPECT_EQ(h, 480);
        stbi_image_free(pixels);
    }
    EXPECT_EQ(Read("out/work/mine.txt"), "kept");
    // Only the results are left: no data directories, no logs of runs that went well.
    for (const auto& entry : std::filesystem::directory_iterator(dir / "out"))
        EXPECT_NE(entry.path().filename().string().rfind(".work", 0), 0u) << entry.path();
    EXPECT_FALSE(std::filesystem::exists(dir / "out" / "runs" / "seed-4.log"));
}

// A lone "{" is not valid JSON, so both runs fail while loading. The sweep must still write its
// summary and a row for each failed seed, and end with 1 rather than the 2 that bad options give.
TEST_F(Balance, AFailedRunIsNamedAndFailsTheSweep) {
    const std::filesystem::path assets = DRIFTGRID_ASSET_DIR;
    std::filesystem::copy(assets, dir / "assets", std::filesystem::copy_options::recursive);
    Write("assets/chapters/chapter_1.json", "{");
    EXPECT_EQ(Run("balance --seeds 1-2 --minutes 0.01 --jobs 2 --assets " + Path("assets") +
                  " --out " + Path("out")),
              1);
    EXPECT_NE(Output().find("seed 1: exit code 1"), std::string::npos) << Output();
    EXPECT_NE(Read("out/summary.md").find("0 runs finished, 2 failed"), std::string::npos);
    // The newline ties the match to the start of a row, so the 2 is the seed and not the tail of
    // another cell.
    EXPECT_NE(Read("out/runs.csv").find("\n2,failed,"), std::string::npos);
}

TEST_F(Balance, BadOptionsAreRefused) {
    Write("file", "");
    // Each case is the arguments and a part of the message they must bring. The word nan matters
    // because number parsers accept it and it compares false with any bound, so a simple range
    // check can let it through.
    const std::pair<std::string, std::string> cases[] = {
        {"--seeds 5-4", "balance --seeds 5-4: expected A-B"},
        {"--seeds 1-200000", "at most 100000 seeds"},
        {"--seeds x", "balance --seeds x: expected"},
        {"--seeds 1-2 --jobs 0", "balance --jobs 0: expected a whole number from 1"},
        {"--seeds 1-2 --minutes nan", "balance --minutes nan"},
    };
    for (const auto& [args, message] : cases) {
        EXPECT_EQ(Run("balance " + args + " --out " + Path("out")), 2) << args;
        EXPECT_NE(Output().find(message), std::string::npos) << Output();
    }
    // The seeds are fine here; the output path is an ordinary file.
    EXPECT_EQ(Run("balance --seeds 1 --out " + Path("file")), 2);
    EXPECT_NE(Output().find("not a folder"), std::string::npos) << Output();
}

// The rank is p / 100 * (n - 1) in sorted order, whatever the order of the input. For four values
// at 50 it is 1.5, halfway between 20 and 30, so 25. No values give 0.
TEST(BalanceSummaryTest, PercentilesInterpolateBetweenRanks) {
    EXPECT_EQ(Percentile({}, 50), 0.0);
    EXPECT_EQ(Percentile({7}, 90), 7.0);
    EXPECT_EQ(Percentile({40, 10, 30, 20}, 0), 10.0);
    EXPECT_EQ(Percentile({40, 10, 30, 20}, 100), 40.0);
    EXPECT_EQ(Percentile({40, 10, 30, 20}, 50), 25.0);
    EXPECT_NEAR(Percentile({0, 10}, 10), 1.0, 1e-12);
}

}  // namespace
}  // namespace dg::test
