#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "app/binary_run.h"
#include "app/input_script.h"

namespace dg::test {
namespace {

// Windowed runs draw with SDL's offscreen driver, no display needed.
struct Replay : BinaryRun {
    Replay() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    ~Replay() override { unsetenv("SDL_VIDEODRIVER"); }
};

// Starts the run from the menu, steers with a drag, looks away (the run pauses) and comes
// back with Esc, then steers with keys.
constexpr const char* PLAY =
    "0.5 key Enter down\n"
    "0.6 key Enter up\n"
    "1.0 down 540 1400\n"
    "1.2 drag 700 1250 1.0\n"
    "4.0 blur\n"
    "5.0 key Escape down\n"
    "5.1 key Escape up\n"
    "6.0 up\n"
    "7.0 key W down\n"
    "15.0 key W up\n"
    "16.0 key D down\n";

// The "#@ hash" lines of a recording.
std::vector<std::string> Hashes(const std::string& recording) {
    std::vector<std::string> hashes;
    const std::regex line("#@ hash [0-9.]+ ([0-9a-f]{16})");
    for (std::sregex_iterator it(recording.begin(), recording.end(), line), end; it != end; ++it)
        hashes.push_back((*it)[1]);
    return hashes;
}

// A windowed run with no --record leaves its recording in the data directory; played back
// headless it must reach the same states and the same end. The odd window size makes the
// pointer's screen positions fractions that canvas pixels round.
TEST_F(Replay, AWindowedRunReplaysHeadlessToTheSameHashes) {
    Write("play.txt", PLAY);
    ASSERT_EQ(Run("--seed 3 --window 777x1333 --input-script " + Path("play.txt") +
                  " --exit-after 11 --data-dir " + Path("data")),
              0)
        << Output();
    std::vector<std::filesystem::path> recorded;
    for (const auto& entry : std::filesystem::directory_iterator(dir / "data" / "replays"))
        recorded.push_back(entry.path());
    ASSERT_EQ(recorded.size(), 1u);
    const std::string name = recorded[0].filename().string();
    EXPECT_TRUE(std::regex_match(name, std::regex(R"(replay-\d{8}-\d{6}-\d{3}-seed3\.txt)")))
        << name;
    std::ifstream file(recorded[0]);
    const std::string recording((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(recording.find("#@ seed 3\n#@ window 777 1333\n"), std::string::npos) << recording;
    EXPECT_NE(recording.find("#@ frames 660\n"), std::string::npos) << recording;
    ASSERT_EQ(Hashes(recording).size(), 1u) << recording;

    // No --seed: the recording's own.
    EXPECT_EQ(Run("--headless --input-script '" + recorded[0].string() + "' --data-dir " +
                  Path("replayed")),
              0)
        << Output();
    EXPECT_NE(Output().find("Replay agrees with its recording: 1 state hashes and the end"),
              std::string::npos)
        << Output();
}

// One event moved: the hashes before it agree, the first one after it does not, and the
// replay says so and fails.
TEST_F(Replay, AChangedEventIsReportedAtTheFirstHashAfterIt) {
    Write("play.txt", PLAY);
    ASSERT_EQ(Run("--headless --seed 4 --input-script " + Path("play.txt") +
                  " --exit-after 21 --record " + Path("rec.txt") + " --data-dir " + Path("data")),
              0)
        << Output();
    const std::string recording = Read("rec.txt");
    ASSERT_EQ(Hashes(recording).size(), 2u) << recording;
    ASSERT_EQ(Run("--headless --input-script " + Path("rec.txt") + " --data-dir " + Path("data")),
              0)
        << Output();
    EXPECT_NE(Output().find("2 state hashes and the end"), std::string::npos) << Output();

    const std::string changed =
        std::regex_replace(recording, std::regex(R"(\n15\.[0-9]* key W up\n)"), "\n12 key W up\n");
    ASSERT_NE(changed, recording);
    Write("changed.txt", changed);
    EXPECT_EQ(
        Run("--headless --input-script " + Path("changed.txt") + " --data-dir " + Path("data")), 1);
    EXPECT_NE(Output().find("the replay drifts from its recording at 20 s of game time"),
              std::string::npos)
        << Output();

    // Another seed is another run: said at once, and the hashes show it.
    EXPECT_EQ(Run("--headless --seed 5 --input-script " + Path("rec.txt") + " --data-dir " +
                  Path("data")),
              1);
    EXPECT_NE(Output().find("was recorded with --seed 4"), std::string::npos) << Output();
    EXPECT_NE(Output().find("drifts from its recording at 10 s"), std::string::npos) << Output();
}

// Only the game's own recordings are pruned, the oldest first, down to the last 20.
TEST_F(Replay, TheLastTwentyRecordingsAreKept) {
    const std::filesystem::path folder = dir / "data" / "replays";
    std::filesystem::create_directories(folder);
    for (int i = 0; i < 25; ++i)
        Write("data/replays/replay-20200101-0000" + std::to_string(10 + i) + "-000-seed1.txt", "");
    Write("data/replays/notes.txt", "mine");
    ASSERT_EQ(Run("--seed 1 --frames 2 --data-dir " + Path("data") + " 2>&1"), 0) << Output();
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name == "notes.txt") continue;
        ++kept;
        // The five oldest went.
        EXPECT_GT(name, "replay-20200101-000014") << name;
    }
    EXPECT_EQ(kept, 20);
    EXPECT_TRUE(std::filesystem::exists(folder / "notes.txt"));
}

TEST_F(Replay, ABadRecordTargetIsRefusedBeforeTheRun) {
    std::filesystem::create_directory(dir / "folder");
    EXPECT_EQ(
        Run("--headless --frames 1 --record " + Path("folder") + " --data-dir " + Path("data")), 2);
    EXPECT_NE(Output().find("not a regular file"), std::string::npos) << Output();
    EXPECT_EQ(Run("--headless --frames 1 --record " + Path("none/rec.txt") + " --data-dir " +
                  Path("data")),
              2);
    EXPECT_NE(Output().find("no such folder"), std::string::npos) << Output();
    EXPECT_EQ(Run("--autopilot --minutes 0.01 --record " + Path("rec.txt")), 2);
}

TEST(ReplayNotesTest, ReadsTheRunsNotesAndNamesABadOne) {
    std::string error;
    const auto script = InputScript::Parse(
        "#@ seed 18446744073709551615\n"
        "#@ window 540 960\n"
        "0.5 key Enter down\n"
        "#@ hash 10 00000000000000ff\n"
        "#@ hash 20 ffffffffffffffff\n"
        "#@ frames 1200\n"
        "#@ result 3 2 7 19.5\n",
        "r", error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->events.size(), 1u);
    const ReplayNotes& n = script->notes;
    EXPECT_EQ(n.seed, UINT64_MAX);
    EXPECT_EQ(n.window, (std::pair{540, 960}));
    ASSERT_EQ(n.hashes.size(), 2u);
    EXPECT_EQ(n.hashes[0].hash, 0xffu);
    EXPECT_EQ(n.hashes[1].seconds, 20.0);
    EXPECT_EQ(n.frames, 1200);
    EXPECT_EQ(n.result, (RunResult{3, 2, 7, 19.5}));

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bads[] = {
        {"#@\n", "r:1: expected a note"},
        {"#@ seed -1\n", "r:1: expected: #@ seed N"},
        {"#@ window 540\n", "r:1: expected: #@ window WIDTH HEIGHT"},
        {"#@ window 10 960\n", "r:1: expected: #@ window WIDTH HEIGHT"},
        {"#@ hash 10 xyz\n", "r:1: expected: #@ hash SECONDS HEX"},
        {"#@ hash nan 00000000000000ff\n", "r:1: expected: #@ hash SECONDS HEX"},
        {"#@ hash 10 0000000000000000ff\n", "r:1: expected: #@ hash SECONDS HEX"},
        {"#@ hash 20 00000000000000ff\n#@ hash 10 00000000000000ff\n", "r:2: the hash times"},
        {"#@ frames 0\n", "r:1: expected: #@ frames N"},
        {"#@ result 1 0 1 1\n", "r:1: expected: #@ result"},
        {"#@ wobble 1\n", "r:1: unknown note \"wobble\""},
    };
    for (const Bad& b : bads) {
        EXPECT_FALSE(InputScript::Parse(b.text, "r", error)) << b.text;
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
}

}  // namespace
}  // namespace dg::test
