/*
 * Calls the analytics senders on an Engine whose backend and log are recorders, then compares
 * event names, parameters, flushes and log lines with exact expectations. The last test makes the
 * backend, its flush and the log fail in turn and checks that no exception gets out. Each test has
 * its own fixture, so the expected run counts begin at 1.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analytics/analytic_level_event.h"
#include "analytics/purchase_event_sender.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/services/analytics_client.h"
#include "platform/services/log.h"
#include "platform/store/settings_store.h"

namespace dg {
namespace {

using Params = AnalyticsParams;
using Text = std::string;

struct AnalyticsEvents : ::testing::Test {
    AnalyticsEvents() {
        auto recording = std::make_unique<RecordingAnalytics>();
        // The raw pointer is taken before the move, because the engine owns the recorder
        // afterwards and the tests still need to read it.
        sent = recording.get();
        engine.SetAnalytics(std::move(recording));
        auto memory = std::make_unique<MemoryLog>();
        log = memory.get();
        engine.SetLog(std::move(memory));
        engine.RegisterScene("Game", nullptr);
        engine.LoadScene(0);
    }
    // The parameters shared by start and finish events, in the order they are sent; the comparison
    // depends on that order. The eight entries fill indices 0 to 7, with the run count at 2, so a
    // finish event's own values begin at index 8. Here n is the reported number, one more than the
    // level index passed to the senders.
    static Params StartSet(int32_t n, int32_t count) {
        return {{"level_number", n},
                {"level_name", Text("level_" + std::to_string(n))},
                {"level_count", count},
                {"level_diff", Text("normal")},
                {"level_loop", 1},
                {"level_random", true},
                {"level_type", Text("normal")},
                {"game_mode", Text("levels")}};
    }
    // Needs at least one recorded event, since back() on an empty list is undefined.
    const RecordingAnalytics::Event& Last() const { return sent->events.back(); }

    Engine engine;
    RecordingAnalytics* sent = nullptr;
    MemoryLog* log = nullptr;
};

TEST_F(AnalyticsEvents, EachStartCountsTheRunAndTheFinishesOfThatRunReportTheSameCount) {
    for (int run = 1; run <= 3; ++run) {
        AnalyticLevelEvent::SendStart(engine, 0);
        EXPECT_EQ(Last().name, "level_start");
        // Level index 0 is reported as level 1, and the count rises from 1 to 3 although the level
        // stays the same.
        EXPECT_EQ(Last().params, StartSet(1, run));
        EXPECT_TRUE(Last().flushed);
    }
    EXPECT_EQ(engine.store().GetInt("LevelStartCountAllTime"), 3);

    // The chapter wraps around twice in the third run.
    for (int i = 0; i < 2; ++i) {
        engine.Tick(0.5f);
        AnalyticLevelEvent::SendFinish(engine, 0, true);
        // A finish repeats the start's parameters and adds four. The count stays at 3 for both
        // finishes, as no new start came between them.
        Params expected = StartSet(1, 3);
        expected.insert(expected.end(), {{"result", Text("win")},
                                         {"time", i == 0 ? 0 : 1},  // 0.5 -> 0, 1.0 -> 1
                                         {"progress", 100},
                                         {"continue", 0}});
        EXPECT_EQ(Last().name, "level_finish");
        EXPECT_EQ(Last().params, expected);
        EXPECT_TRUE(Last().flushed);
    }
    EXPECT_EQ(engine.store().GetInt("LevelStartCountAllTime"), 3);  // finishes only read it
    EXPECT_EQ(log->lines,
              (std::vector<std::string>{"level start sended: 1", "level start sended: 1",
                                        "level start sended: 1", "level finish sended: 1 with:win",
                                        "level finish sended: 1 with:win"}));
}

TEST_F(AnalyticsEvents, FinishTimeIsTheSceneTimeRoundedHalfToEven) {
    struct Case {
        float seconds;
        int32_t reported;
    };
    // The two halves tell the rounding rules apart: half up would give 3 for 2.5, and truncation
    // would give 3 for 3.5. The other two cases check plain rounding to the nearest. All four
    // values are exact in binary, so the halves are true ties.
    for (const Case c : {Case{2.5f, 2}, Case{3.5f, 4}, Case{2.75f, 3}, Case{2.25f, 2}}) {
        SCOPED_TRACE(c.seconds);
        engine.LoadScene(0);  // time starts over with the scene
        engine.Tick(0.0f);
        engine.Tick(c.seconds);
        AnalyticLevelEvent::SendFinish(engine, 2, false);
        // Level index 2 is reported as 3. The fixed indices follow the order in StartSet: 8 is the
        // result, 9 the time and 10 the progress, which is 0 for a loss.
        EXPECT_EQ(Last().params[0].second, AnalyticsValue(3));
        EXPECT_EQ(Last().params[8], (Params::value_type{"result", Text("lose")}));
        EXPECT_EQ(Last().params[9], (Params::value_type{"time", c.reported}));
        EXPECT_EQ(Last().params[10], (Params::value_type{"progress", 0}));
        EXPECT_EQ(log->lines.back(), "level finish sended: 3 with:lose");
    }
}

TEST_F(AnalyticsEvents, TimesAreCutToTensAndEndTimeIsNotFlushed) {
    AnalyticLevelEvent::SendEndTime(engine, 127, 4);  // a game over after 127.9 s at level 4
    EXPECT_EQ(Last().name, "end_time");
    EXPECT_EQ(Last().params, (Params{{"time", 120}, {"level", 4}}));
    EXPECT_FALSE(Last().flushed);
    // The event's own flag is false, and the backend has not been flushed at all up to this point.
    EXPECT_EQ(sent->flushCount, 0);
    EXPECT_EQ(log->lines.back(), "level end sent: 120 level : 4");

    // A time of 9 becomes 0, which shows cutting down; rounding to the nearest ten would give 10.
    AnalyticLevelEvent::SendSelectedModule(engine, "Tank", 9);
    EXPECT_EQ(Last().name, "module_selected");
    EXPECT_EQ(Last().params, (Params{{"module_selected", Text("Tank")}, {"time", 0}}));
    EXPECT_TRUE(Last().flushed);
    EXPECT_EQ(log->lines.back(), "selected module Tank - 0");
}

TEST_F(AnalyticsEvents, OneShotEventsCarryTheirExactNamesKeysAndLogLines) {
    struct Case {
        // Lambdas without captures convert to this plain function pointer, so each row can hold
        // its own call and arguments.
        void (*send)(Engine&);
        const char* event;
        Params params;
        const char* line;  // null: the operation writes none
    };
    const Case cases[] = {
        {[](Engine& e) { AnalyticLevelEvent::SendBossKillied(e, "Kraken"); },
         "boss_killed",
         {{"boss_name", Text("Kraken")}},
         "boss killedKraken"},
        {[](Engine& e) { AnalyticLevelEvent::UpgradingFirstTime(e); },
         "upgrade_first_time",
         {{"upgrade", 1}},
         nullptr},
        {[](Engine& e) { PurchaseEventSender::SendUpgradePurchased(e, "Gun", 2); },
         "module_upgrade",
         {{"upgrade_type", Text("Gun")}, {"upgrade_level", 2}},
         "upgrade module Gun"},
        {[](Engine& e) { PurchaseEventSender::SendModulePurchased(e, 7); },
         "module_purchased",
         {{"module_type", 7}},
         "purchased module 7"},
        {[](Engine& e) { PurchaseEventSender::SendSkinPurchased(e, 3); },
         "color_purchased",
         {{"color", 3}},
         "purchased skin 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // Taken before the call, so the check below can tell a new line from an older one and can
        // also prove that nothing was logged.
        const size_t lines = log->lines.size();
        c.send(engine);
        EXPECT_EQ(Last().name, c.event);
        EXPECT_EQ(Last().params, c.params);
        EXPECT_TRUE(Last().flushed);
        if (c.line) {
            // An assertion that stops the test, since without a new line back() would show an
            // earlier case's text.
            ASSERT_EQ(log->lines.size(), lines + 1);
            EXPECT_EQ(log->lines.back(), c.line);
        } else {
            EXPECT_EQ(log->lines.size(), lines);
        }
    }
}

// What the senders log is a trace for --verbose: normal play keeps it off the terminal.
TEST_F(AnalyticsEvents, TheSendersLogDebugLinesOnly) {
    // UpgradingFirstTime is left out because it writes no line; the other eight senders write one
    // each.
    AnalyticLevelEvent::SendStart(engine, 0);
    AnalyticLevelEvent::SendFinish(engine, 0, false);
    AnalyticLevelEvent::SendEndTime(engine, 30, 1);
    AnalyticLevelEvent::SendBossKillied(engine, "Kraken");
    AnalyticLevelEvent::SendSelectedModule(engine, "Tank", 40);
    PurchaseEventSender::SendUpgradePurchased(engine, "Gun", 1);
    PurchaseEventSender::SendModulePurchased(engine, 1);
    PurchaseEventSender::SendSkinPurchased(engine, 1);
    // Without this check the loop would pass on an empty log.
    ASSERT_EQ(log->levels.size(), 8u);
    for (size_t i = 0; i < log->levels.size(); ++i)
        EXPECT_EQ(log->levels[i], LogLevel::Debug) << log->lines[i];
}

// A log that fails, to show that even the first step of an operation cannot hurt the game.
struct ThrowingLog : Log {
    // Debug is the level the senders log at, so their lines are meant to get as far as Emit.
    ThrowingLog() : Log(LogLevel::Debug) {}

protected:
    void Emit(LogLevel, std::string_view) override { throw std::runtime_error("disk full"); }
};

TEST_F(AnalyticsEvents, AFailingBackendNeverReachesTheGame) {
    // First failure: the report itself throws, for all nine senders.
    sent->throwOnReport = true;
    EXPECT_NO_THROW({
        AnalyticLevelEvent::SendStart(engine, 0);
        AnalyticLevelEvent::SendFinish(engine, 0, true);
        AnalyticLevelEvent::SendEndTime(engine, 30, 1);
        AnalyticLevelEvent::SendBossKillied(engine, "Kraken");
        AnalyticLevelEvent::SendSelectedModule(engine, "Tank", 40);
        AnalyticLevelEvent::UpgradingFirstTime(engine);
        PurchaseEventSender::SendUpgradePurchased(engine, "Gun", 1);
        PurchaseEventSender::SendModulePurchased(engine, 1);
        PurchaseEventSender::SendSkinPurchased(engine, 1);
    });
    EXPECT_TRUE(sent->events.empty());
    // The run was counted before the report failed, and stays counted.
    EXPECT_EQ(engine.store().GetInt("LevelStartCountAllTime"), 1);

    sent->throwOnReport = false;
    // Second failure: the report succeeds and only the flush throws, so the event is recorded and
    // Last() can be read again.
    sent->throwOnFlush = true;
    EXPECT_NO_THROW(AnalyticLevelEvent::SendStart(engine, 0));
    // Index 2 is the run count. It is 2 because the start whose report failed was counted as the
    // first.
    EXPECT_EQ(Last().params[2].second, AnalyticsValue(2));

    sent->throwOnFlush = false;
    // Third failure: the backend works again and the log throws. The engine's former log is
    // replaced here, so the fixture's log pointer must not be used after this line.
    engine.SetLog(std::make_unique<ThrowingLog>());
    EXPECT_NO_THROW(PurchaseEventSender::SendSkinPurchased(engine, 1));
    EXPECT_NO_THROW(AnalyticLevelEvent::SendStart(engine, 0));
}

}  // namespace
}  // namespace dg
