#include <nlohmann/json.hpp>

#include "app/binary_run.h"

namespace dg::test {
namespace {

using AutopilotRun = BinaryRun;

// A minute and a quarter of the first chapter (its crowds make more minutes slow under the
// sanitizers), played twice with one seed: the pilot must fight (kills),
// grow (levels from orbs, modules picked up beyond the five it starts with), see a crowd, and
// the two runs must agree on everything but the machine's speed.
TEST_F(AutopilotRun, PlaysAMinuteAndRepeatsItself) {
    nlohmann::json reports[2];
    for (int i = 0; i < 2; ++i) {
        const std::string name = "r" + std::to_string(i) + ".json";
        ASSERT_EQ(Run("--headless --autopilot --seed 7 --minutes 1.25 --report " + Path(name) +
                      " --data-dir " + Path("data" + std::to_string(i))),
                  0)
            << Output();
        reports[i] = nlohmann::json::parse(Read(name));
        ASSERT_TRUE(reports[i].contains("performance")) << reports[i].dump(2);
        EXPECT_GT(reports[i]["performance"]["frames_per_second"].get<double>(), 0.0);
        reports[i].erase("performance");
    }
    const nlohmann::json& r = reports[0];
    EXPECT_EQ(r["seed"], 7);
    EXPECT_GT(r["kills"].get<int>(), 0) << r.dump(2);
    EXPECT_GE(r["level"].get<int>(), 2) << r.dump(2);
    EXPECT_GT(r["modules_peak"].get<int>(), 5) << r.dump(2);
    EXPECT_GT(r["shots_fired"].get<int>(), 0) << r.dump(2);
    EXPECT_GT(r["seconds_survived"].get<double>(), 60.0) << r.dump(2);
    // One figure per whole minute, and the opening swarm is in view (not only in the pool).
    const nlohmann::json& onScreen = r["pacing"]["mobs_on_screen_by_minute"];
    ASSERT_EQ(onScreen.size(), r["pacing"]["level_by_minute"].size()) << r.dump(2);
    ASSERT_FALSE(onScreen.empty()) << r.dump(2);
    EXPECT_GE(onScreen[0].get<int>(), 10) << r.dump(2);
    EXPECT_EQ(reports[0], reports[1]);
}

// The game's jobs split their work over the threads there are; the run must not notice.
TEST_F(AutopilotRun, TheSameSeedGivesTheSameHashesOnAnyNumberOfWorkers) {
    std::vector<nlohmann::json> hashes;
    for (const std::string workers : {"--workers 1", "--workers 2", ""}) {
        ASSERT_EQ(Run("--autopilot --seed 11 --minutes 0.35 --report-deterministic " + workers +
                      " --data-dir " + Path("data")),
                  0)
            << Output();
        hashes.push_back(nlohmann::json::parse(Read("out.txt"))["state_hashes"]);
        ASSERT_EQ(hashes.back().size(), 2u) << hashes.back();
        EXPECT_EQ(hashes.back(), hashes.front()) << workers;
    }
    EXPECT_NE(hashes[0][0], hashes[0][1]);
}

TEST_F(AutopilotRun, ReportGoesToStandardOutput) {
    ASSERT_EQ(Run("--autopilot --seed 3 --minutes 0.1 --report - --report-deterministic "
                  "--data-dir " +
                  Path("data")),
              0);
    const nlohmann::json r = nlohmann::json::parse(Read("out.txt"));
    EXPECT_FALSE(r.contains("performance"));
    EXPECT_EQ(r["frames"], 360);
}

TEST_F(AutopilotRun, BadAssetStopsTheProgramWithTheLoadersMessage) {
    const std::filesystem::path assets = DRIFTGRID_ASSET_DIR;
    std::filesystem::copy(assets, dir / "assets", std::filesystem::copy_options::recursive);
    Write("assets/chapters/chapter_1.json", R"({"_enemyConfig": "enemies_1", "_waves": []})");
    EXPECT_EQ(
        Run("--autopilot --minutes 0.1 --assets " + Path("assets") + " --data-dir " + Path("data")),
        1);
    const std::string log = Output();
    EXPECT_NE(log.find("chapter_1.json: field '_waves'"), std::string::npos) << log;
}

}  // namespace
}  // namespace dg::test
