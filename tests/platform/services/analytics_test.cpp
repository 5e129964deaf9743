/*
 * Checks the analytics clients and the file log. SafeAnalytics wraps another client and turns its
 * exceptions into a single log line, and OutboxAnalytics appends each event as one line of JSON to
 * a file in its folder. The outbox tests get a temporary folder from SetUp, write through one or
 * more short-lived OutboxAnalytics objects, and read the result back with Lines().
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/services/analytics_client.h"
#include "platform/services/log.h"
#include "platform/services/outbox_analytics.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

TEST(AnalyticsParamsTest, LiteralsKeepTheirTypes) {
    // A string literal must not decay to bool, the classic variant trap.
    AnalyticsParams params{{"level_diff", "normal"}, {"level_number", 1}, {"level_random", true}};
    // std::get throws when the variant holds another type, so each of these lines checks the
    // stored type along with the value.
    EXPECT_EQ(std::get<std::string>(params[0].second), "normal");
    EXPECT_EQ(std::get<int32_t>(params[1].second), 1);
    EXPECT_EQ(std::get<bool>(params[2].second), true);
}

TEST(SafeAnalyticsTest, SwallowsEveryFailureAndSaysSoOnce) {
    RecordingAnalytics inner;
    MemoryLog log;
    SafeAnalytics safe(&inner, &log);

    safe.Report("level_start", {{"level_number", 1}});
    safe.Flush();
    ASSERT_EQ(inner.events.size(), 1u);
    EXPECT_TRUE(inner.events[0].flushed);

    // From here the inner client throws from both calls. The three failing calls below add no
    // event and together leave one log line.
    inner.throwOnReport = true;
    inner.throwOnFlush = true;
    EXPECT_NO_THROW(safe.Report("boss_killed", {{"boss_name", "Golem"}}));
    EXPECT_NO_THROW(safe.Flush());
    EXPECT_NO_THROW(safe.Report("end_time", {}));
    EXPECT_EQ(inner.events.size(), 1u);
    EXPECT_EQ(log.lines.size(), 1u);

    // Both pointers may be null; the calls must then return without throwing.
    SafeAnalytics none(nullptr, nullptr);
    EXPECT_NO_THROW(none.Report("x", {}));
    EXPECT_NO_THROW(none.Flush());
}

class OutboxAnalyticsTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/dg-outbox-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::vector<std::string> Lines() const {
        // A file that cannot be opened gives no lines, and a last line without a newline still
        // counts, which is how a torn line becomes visible.
        std::ifstream in(dir_ / OutboxAnalytics::FILE_NAME);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    fs::path dir_;
    MemoryLog log_;
};

TEST_F(OutboxAnalyticsTest, LinesParseBackWithOrderAndTypes) {
    {
        OutboxAnalytics outbox(dir_, &log_);
        outbox.Report("level_start", {{"level_number", 1},
                                      {"level_name", "level_1"},
                                      {"level_random", true},
                                      {"level_count", -3}});
        outbox.Report("end_time", {});
        outbox.Flush();
        // Not flushed on purpose: every reported line is already with the OS.
        outbox.Report("boss_killed", {{"boss_name", "Whale \"big\" \xff"}});
    }
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 3u);
    std::vector<nlohmann::json> events;
    for (const std::string& line : lines)
        events.push_back(nlohmann::json::parse(line));

    for (int i = 0; i < 3; ++i) {
        // A new file starts counting at 1, not 0.
        EXPECT_EQ(events[i]["seq"], i + 1);
        // The bound is in milliseconds since the Unix epoch; a time in seconds, around 1.7e9,
        // would fall far below it.
        EXPECT_GT(events[i]["time_ms"].get<int64_t>(), 1600000000000);
    }
    EXPECT_EQ(events[0]["event"], "level_start");
    // The parameters are an array of pairs rather than an object, because nlohmann::json sorts
    // object keys and the reported order would be lost.
    EXPECT_EQ(events[0]["params"], nlohmann::json::parse(R"([["level_number", 1],
        ["level_name", "level_1"], ["level_random", true], ["level_count", -3]])"));
    // The JSON library compares 1 and 1.0 as equal, so the comparison above would not notice an
    // integer that was written as a float.
    EXPECT_TRUE(events[0]["params"][0][1].is_number_integer());
    EXPECT_TRUE(events[0]["params"][2][1].is_boolean());
    EXPECT_EQ(events[1]["params"], nlohmann::json::array());
    // Bad UTF-8 is replaced; the event itself is kept.
    EXPECT_EQ(events[2]["params"][0][1], "Whale \"big\" \xEF\xBF\xBD");
    EXPECT_TRUE(log_.lines.empty());
}

TEST_F(OutboxAnalyticsTest, SequenceContinuesAfterARestartAndATornLine) {
    // Each temporary is destroyed at the end of its statement, so the next one has only the file
    // to learn the sequence from, as after a restart.
    OutboxAnalytics(dir_, &log_).Report("a", {});
    OutboxAnalytics(dir_, &log_).Report("b", {});
    // A crash in the middle of a line.
    std::ofstream(dir_ / OutboxAnalytics::FILE_NAME, std::ios::app) << R"({"seq":3,"eve)";
    OutboxAnalytics(dir_, &log_).Report("c", {});

    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(nlohmann::json::parse(lines[1])["seq"], 2);
    // The torn text stays behind as a line of its own and the new event starts on a fresh one. As
    // the torn line does not parse, its 3 does not count: the last whole event has 2, so the next
    // gets 3.
    EXPECT_FALSE(nlohmann::json::accept(lines[2]));
    nlohmann::json last = nlohmann::json::parse(lines[3]);
    EXPECT_EQ(last["event"], "c");
    EXPECT_EQ(last["seq"], 3);
}

TEST_F(OutboxAnalyticsTest, UnwritableDirectoryIsReportedOnceAndNeverThrows) {
    // A regular file stands where a parent folder is needed, so creating the outbox folder fails
    // even for root.
    std::ofstream(dir_ / "blocker") << "x";
    OutboxAnalytics outbox(dir_ / "blocker" / "outbox", &log_);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NO_THROW(outbox.Report("level_start", {{"level_number", 1}}));
        EXPECT_NO_THROW(outbox.Flush());
    }
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find("blocker"), std::string::npos) << log_.lines[0];
}

TEST_F(OutboxAnalyticsTest, ANamedPipeInItsPlaceIsRefusedWithoutBlocking) {
    // Opening a named pipe for writing normally waits until a reader appears, so without a refusal
    // this test would hang instead of failing.
    ASSERT_EQ(mkfifo((dir_ / OutboxAnalytics::FILE_NAME).c_str(), 0600), 0);
    OutboxAnalytics outbox(dir_, &log_);
    outbox.Report("level_start", {{"level_number", 1}});
    ASSERT_EQ(log_.lines.size(), 1u);
    EXPECT_NE(log_.lines[0].find(OutboxAnalytics::FILE_NAME), std::string::npos) << log_.lines[0];
}

TEST(FileLogTest, AppendsWholeLines) {
    char pattern[] = "/tmp/dg-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    fs::path file = fs::path(pattern) / "game.log";
    // The file is opened twice, here and in the block below; the second opening must append to the
    // first line and not truncate it.
    FileLog(file).Line("level start sended: 1");
    {
        FileLog log(file);
        ASSERT_TRUE(log.IsOpen());
        log.Line("minute");
    }
    std::ifstream in(file);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "level start sended: 1\nminute\n");
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace dg
