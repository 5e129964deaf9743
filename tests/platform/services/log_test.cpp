/*
 * Checks that a Log drops messages below its threshold, in memory as well as in a file.
 * WriteEveryLevel sends one letter through each logging call, so the letters that survive show
 * which levels passed.
 */
#include "platform/services/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace dg {
namespace {

namespace fs = std::filesystem;

void WriteEveryLevel(Log& log) {
    log.Debug("d");
    log.Info("i");
    // Line ranks with Info: the cases below keep it at the Info threshold and drop it at Warning.
    log.Line("l");
    log.Warning("w");
    log.Error("e");
}

TEST(LogTest, WritesTheLinesAtOrAboveItsThreshold) {
    struct Case {
        LogLevel threshold;
        std::vector<std::string> kept;
    };
    for (const Case& c : {Case{LogLevel::Debug, {"d", "i", "l", "w", "e"}},
                          Case{LogLevel::Info, {"i", "l", "w", "e"}},
                          Case{LogLevel::Warning, {"w", "e"}}, Case{LogLevel::Error, {"e"}}}) {
        SCOPED_TRACE(static_cast<int>(c.threshold));
        MemoryLog log(c.threshold);
        WriteEveryLevel(log);
        EXPECT_EQ(log.lines, c.kept);
        // levels runs in step with lines. Error is written last and passes each of the thresholds,
        // so it has to be the last entry.
        ASSERT_EQ(log.levels.size(), log.lines.size());
        EXPECT_EQ(log.levels.back(), LogLevel::Error);
    }

    MemoryLog log;
    EXPECT_EQ(log.Threshold(), LogLevel::Debug) << "a test log keeps everything";
    log.SetThreshold(LogLevel::Warning);
    WriteEveryLevel(log);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"w", "e"}));
    EXPECT_EQ(Log().Threshold(), LogLevel::Info) << "debug lines are off unless asked for";
}

TEST(LogTest, AFileLogFiltersToo) {
    char pattern[] = "/tmp/dg-log-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path file = fs::path(pattern) / "game.log";
    {
        // No threshold is given, so the file log works at its default, which drops "d" and keeps
        // the rest.
        FileLog log(file);
        WriteEveryLevel(log);
    }
    std::ifstream in(file);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text, "i\nl\nw\ne\n");
    fs::remove_all(pattern);
}

}  // namespace
}  // namespace dg
