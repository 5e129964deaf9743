#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/state_hash.h"
#include "content/menu_game.h"
#include "interface/global_ui.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_pointer.h"
#include "services/daily_run.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr uint64_t DAY = 20261225;

// The real game on its menu, from a seed of its own, on 2026-12-25.
struct DailyGame : MenuGame {
    explicit DailyGame(uint64_t seed) {
        engine.SetRandom(std::make_unique<Random>(seed));
        engine.SetTodaysSeed(DAY);
        Boot();
    }
    StageManager& Stage() { return *scene().FindObjectOfType<StageManager>(); }
    void TapDaily() { ASSERT_TRUE(Tap(Ui().dailyButton->gameObject())); }
    // Starts the run and plays `seconds` of it with no hand on the controls.
    uint64_t Play(float seconds) {
        Stage().StartStage();
        Frames(static_cast<int>(seconds * 60.0f));
        return HashGameState(scene());
    }
};

TEST(DailyRun, TheDaysSeedIsTheDateInFigures) {
    using namespace std::chrono;
    EXPECT_EQ(DailyRun::SeedFor(2026y / December / 25d), DAY);
    EXPECT_EQ(DailyRun::SeedFor(2027y / January / 1d), 20270101u);
    EXPECT_EQ(DailyRun::DayText(DAY), "2026-12-25");
    EXPECT_EQ(DailyRun::BestTimeKey(DAY), "DailyBest.20261225");
}

// Two players whose sessions began from different seeds meet the same run on the day's
// button; its best time is the day's own, and FREE RUN goes back to the usual one.
TEST(DailyRun, TheMenusDailyRunIsTheSameForEveryoneAndKeepsItsOwnBest) {
    DailyGame a(1), b(2);
    EXPECT_NE(DailyGame(1).Play(5.0f), DailyGame(2).Play(5.0f));  // the seeds do differ

    for (DailyGame* game : {&a, &b}) {
        EXPECT_EQ(game->Ui().dailyButtonText->text, "DAILY RUN");
        game->TapDaily();
        EXPECT_TRUE(DailyRun::Playing(game->engine));
        EXPECT_EQ(game->Ui().dailyButtonText->text, "FREE RUN");
        EXPECT_EQ(game->Ui().bestTimeText->text.rfind("DAILY 2026-12-25 - BEST ", 0), 0u)
            << game->Ui().bestTimeText->text;
    }
    EXPECT_EQ(a.Play(5.0f), b.Play(5.0f));

    a.Stage().GameOver();
    const float best = a.engine.store().GetFloat(DailyRun::BestTimeKey(DAY), 0.0f);
    EXPECT_GT(best, 0.0f);
    EXPECT_EQ(a.engine.store().GetFloat(StageManager::BEST_TIME_KEY, 0.0f), 0.0f);

    // PLAY AGAIN is another try at the same day.
    a.Stage().ReloadScene();
    a.Frames(30);
    EXPECT_TRUE(DailyRun::Playing(a.engine));
    DailyGame c(3);
    c.TapDaily();
    c.Frames(28);  // the run starts as long after the reload as a's
    EXPECT_EQ(a.Play(3.0f), c.Play(3.0f));

    a.Stage().ReloadScene();
    a.Frames(30);
    a.TapDaily();
    EXPECT_FALSE(DailyRun::Playing(a.engine));
    EXPECT_EQ(a.Ui().bestTimeText->text.rfind("BEST TIME - ", 0), 0u) << a.Ui().bestTimeText->text;
}

}  // namespace
}  // namespace dg
