/*
 * Plays a real run without a window for 25 seconds, ends it by calling GameOver, and compares the
 * loss panel with the combat ledger and the stage's kill counter. LostRun does all of this in its
 * constructor, so a test starts with the panel already filled and only reads from it. The last
 * test checks the kind titles on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "content/game_scenes.h"
#include "enemies/combat_ledger.h"
#include "interface/global_ui.h"
#include "interface/lose_statistics_panel.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/services/random.h"
#include "platform/store/settings_store.h"
#include "platform/ui/text.h"
#include "services/daily_run.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

constexpr float FRAME = 1.0f / 60.0f;

// The random seed, the day, the daily flag and the stored best time are all set before the first
// scene loads. The fixed seed makes the run repeatable.
struct LostRun {
    explicit LostRun(bool daily) {
        engine.SetRandom(std::make_unique<Random>(9));
        engine.SetTodaysSeed(20261225);
        engine.SetDailyPlaying(daily);
        // 321 seconds is 05:21 on the panel, far longer than the run played here, so the loss
        // cannot replace it.
        engine.store().SetFloat(StageManager::BEST_TIME_KEY, 321.0f);
        GameSceneOptions options;
        options.assetDir = DRIFTGRID_ASSET_DIR;
        RegisterGameScenes(engine, std::move(options));
        engine.LoadScene(BOOT_SCENE_NAME);
        Frames(30);
        Stage().StartStage();
        Frames(25 * 60);  // hands off: the craft's guns fight on their own
        Stage().GameOver();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.Tick(FRAME);
    }
    Scene& scene() { return *engine.ActiveScene(); }
    // Looked up anew on each call, in whichever scene is active then.
    StageManager& Stage() { return *scene().FindObjectOfType<StageManager>(); }
    LoseStatisticsPanel& Panel() {
        return *scene().FindObjectOfType<GlobalUI>()->loseStatisticsPanel;
    }

    Engine engine;
};

// Every kill of the run is some kind's, once; the chart shows the kinds most damage first,
// the largest as a full bar, and the best time beside the run's.
TEST(GameOverPanel, ChartsEveryKillUnderTheKindThatMadeIt) {
    LostRun run(false);
    const CombatLedger* ledger = run.scene().Service<CombatLedger>();
    ASSERT_NE(ledger, nullptr);
    ASSERT_FALSE(ledger->Tallies().empty());
    int kills = 0;
    for (const CombatLedger::Tally& t : ledger->Tallies()) {
        EXPECT_GT(t.damage, 0.0f) << t.kind;
        kills += t.kills;
    }
    EXPECT_GT(kills, 0);
    // The stage keeps its own count, so a kill missing from the ledger or entered under two kinds
    // breaks the equality.
    EXPECT_EQ(kills, run.Stage().DestroyedMobs());

    LoseStatisticsPanel& panel = run.Panel();
    ASSERT_TRUE(panel.kindRows[0].row->ActiveSelf());
    EXPECT_EQ(panel.kindRows[0].bar->fillAmount, 1.0f);
    int shownKills = 0;
    size_t shown = 0;
    for (const LoseStatisticsPanel::KindRow& row : panel.kindRows) {
        // Rows without a kind are hidden. The visible ones must match the tallies in number and in
        // total kills, so no kind may be left off the panel.
        if (!row.row->ActiveSelf()) continue;
        ++shown;
        EXPECT_FALSE(row.name->text.empty());
        EXPECT_LE(row.bar->fillAmount, 1.0f);
        shownKills += std::stoi(row.kills->text);
    }
    EXPECT_EQ(shown, ledger->Tallies().size());
    EXPECT_EQ(shownKills, kills);
    // Rows carry the cards' names: the riflemen on the core fought, not a "STORMTROOPER".
    const auto named = [&](const std::string& title) {
        for (const LoseStatisticsPanel::KindRow& row : panel.kindRows)
            if (row.row->ActiveSelf() && row.name->text == title) return true;
        return false;
    };
    EXPECT_TRUE(named("RIFLEMEN"));
    EXPECT_FALSE(named("STORMTROOPER"));
    EXPECT_FALSE(panel.noKindsText->gameObject().ActiveSelf());
    EXPECT_EQ(panel.bestText->text, "05:21");
    EXPECT_FALSE(panel.dailyBestRow->ActiveSelf());
}

// The usual best must stay at its stored 321 seconds while the day's best takes the time of this
// run.
TEST(GameOverPanel, TheDailyRunShowsTheDaysBestToo) {
    LostRun run(true);
    LoseStatisticsPanel& panel = run.Panel();
    EXPECT_TRUE(panel.dailyBestRow->ActiveSelf());
    EXPECT_EQ(panel.dailyBestText->text, panel.timeText->text);  // the first try is the best
    EXPECT_EQ(panel.bestText->text, "05:21");
}

// A space goes before a capital inside the word but not before the first letter, so "Tank" gains
// none, and an empty kind stays empty.
TEST(GameOverPanel, KindTitlesSplitTheWords) {
    EXPECT_EQ(LoseStatisticsPanel::KindTitle("ForwardTurret"), "FORWARD TURRET");
    EXPECT_EQ(LoseStatisticsPanel::KindTitle("Tank"), "TANK");
    EXPECT_EQ(LoseStatisticsPanel::KindTitle(""), "");
}

}  // namespace
}  // namespace dg
