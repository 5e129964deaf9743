/*
 * Follows the chest settings from their JSON file to a chest collected in the running game. Slips
 * in the shipped text must be refused with an exact message, and each listed enemy must leave one
 * chest when it dies. The last test boots the game scene, starts a stage and kills a mini-boss
 * beside the craft, then ticks until the wheel opens and drives it through its buttons. The order
 * counts there: coins and unit levels are noted before the chest drops, since the checks compare
 * against them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "content/chest_prefabs.h"
#include "content/game_assembly.h"
#include "content/game_scenes.h"
#include "enemies/mob_behaviour.h"
#include "interface/global_ui.h"
#include "interface/luck_wheel.h"
#include "meta/currency_system.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "progression/chest_object.h"
#include "services/game_config.h"
#include "ship/main_module.h"
#include "ship/player_controller.h"
#include "ship/upgrade_unit.h"
#include "stage/stage_manager.h"

namespace dg {
namespace {

// The fixed step of each Tick; 120 of them make the two seconds that the waits for the wheel
// allow.
constexpr float FRAME = 1.0f / 60.0f;

// Returns an empty string when the file can't be opened, which the slip test reports at its search
// for the shipped text.
std::string ShippedText() {
    std::ifstream in(std::filesystem::path(DRIFTGRID_ASSET_DIR) / CHESTS_FILE);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(ChestsFile, TheShippedFileLoads) {
    auto chests = LoadChestBalance(std::filesystem::path(DRIFTGRID_ASSET_DIR) / CHESTS_FILE);
    ASSERT_TRUE(chests) << chests.Error().Message();
}

// One slip in the shipped file at a time: the load stops at that field and says why.
TEST(ChestsFile, ABadValueNamesTheFieldAndTheRange) {
    // Two limits depend on another field. randomDelta may not exceed the chest's coins, so with 40
    // coins 41 is refused; endTimer may not come before startTimer, so with 3.5 there 3 is
    // refused. With coins at -1 the untouched randomDelta of 10 would be too large as well, yet
    // the message must name coins.
    const struct {
        const char* shipped;
        const char* written;
        const char* message;
    } cases[] = {
        {R"("randomDelta": 10)", R"("randomDelta": 41)",
         "chests.json: field 'chest.randomDelta': must be from 0 to the chest's coins (40), got "
         "41"},
        {R"("coins": 40)", R"("coins": -1)",
         "chests.json: field 'chest.coins': must be from 0 to 1000000, got -1"},
        {R"("healAmount": 30)", R"("healAmount": 130)",
         "chests.json: field 'healAmount': must be from 0 to 100, got 130"},
        {R"("endTimer": 5)", R"("endTimer": 3)",
         "chests.json: field 'wheel.endTimer': must be from startTimer (3.5) to 60, got 3"},
        {R"("timerTransition": 0.04)", R"("timerTransition": 0)",
         "chests.json: field 'wheel.timerTransition': must be above 0 and at most 10, got 0"},
        {R"("deltaTimerTransition": 0.012)", R"("deltaTimerTransition": -0.01)",
         "chests.json: field 'wheel.deltaTimerTransition': must be from 0 to 10, got -0.01"},
        {R"("radius": 1.2)", R"("radius": 1.2, "radious": 2)",
         "chests.json: field 'chest.radious': unknown field"},
    };
    const std::string shipped = ShippedText();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        // A new copy for each case keeps the earlier slips out of this one.
        std::string text = shipped;
        const size_t at = text.find(c.shipped);
        ASSERT_NE(at, std::string::npos) << "the shipped file changed";
        text.replace(at, std::string(c.shipped).size(), c.written);
        auto chests = ParseAsset(text, "chests.json", ReadChestBalance);
        ASSERT_FALSE(chests);
        EXPECT_EQ(chests.Error().Message(), c.message);
    }
}

// Every kind that is to leave a chest does, with the file's coins.
TEST(ChestContent, TheMiniBossAndEveryBossLeaveAChest) {
    // Loaded once for all four kinds; the templates and the expected coins come from the same
    // content.
    const GameContent content(DRIFTGRID_ASSET_DIR);
    ASSERT_TRUE(content.assetError.empty()) << content.assetError;
    for (const char* kind : {"MiniBossCrab", "BossGolem", "BossWhale", "BossWorm"}) {
        SCOPED_TRACE(kind);
        // A new engine for each kind keeps the chest count at exactly 1, with none left over from
        // the kind before.
        Engine engine;
        engine.RegisterScene("Loot", nullptr);
        engine.LoadScene(0);
        Scene& scene = *engine.ActiveScene();
        const Prefab* templ = content.FindMob(kind);
        ASSERT_NE(templ, nullptr);
        GameObject& body = scene.Instantiate(*templ, Vector3{4, 0, 2});
        // No Tick follows, so the chest must appear within the call to Die itself.
        body.GetComponent<MobBehaviour>()->Die();
        const auto chests = scene.FindObjectsOfType<ChestObject>();
        ASSERT_EQ(chests.size(), 1u);
        // The chest still carries the file's plain figure, 40 as shipped; the random spread shows
        // only in what is paid out.
        EXPECT_EQ(chests[0]->coinsForCollect, content.chests->Settings().coins);
        EXPECT_LE((chests[0]->transform().Position() - Vector3{4, 0, 2}).Magnitude(), 1.0f);
    }
}

// In the game as it ships: a killed mini-boss's chest, collected, pays its coins and opens
// the wheel over the cards' panel; SPIN and CLAIM raise one unit of the craft by one level
// and the run goes on. The completion of the stage hides a wheel left open.
TEST(ChestContent, AMiniBossChestOpensTheWheelInTheGameScene) {
    Engine engine;
    GameSceneOptions options;
    options.assetDir = DRIFTGRID_ASSET_DIR;
    RegisterGameScenes(engine, std::move(options));
    engine.LoadScene(BOOT_SCENE_NAME);
    // The cast drops any fraction of a frame, so the time played can fall just short of s. The
    // waits below leave room for that.
    const auto seconds = [&](float s) {
        for (int i = 0; i < static_cast<int>(s / FRAME); ++i)
            engine.Tick(FRAME);
    };
    seconds(1.0f);
    Scene& scene = *engine.ActiveScene();
    scene.FindObjectOfType<StageManager>()->StartStage();
    seconds(2.0f);

    GlobalUI* ui = scene.Service<GlobalUI>();
    ASSERT_NE(ui, nullptr);
    LuckWheel* wheel = ui->luckWheel.get();
    ASSERT_NE(wheel, nullptr);
    // The wheel must come directly after the cards' panel among its siblings, which is what places
    // it over the panel.
    EXPECT_EQ(wheel->gameObject().transform().GetSiblingIndex(),
              ui->upgradePanel->transform().GetSiblingIndex() + 1);
    EXPECT_EQ(wheel->elements.size(), 16u);

    MainModule* player = scene.FindObjectOfType<PlayerController>()->GetComponent<MainModule>();
    // Sums the levels over the whole craft, because the test doesn't know which unit the wheel
    // will pick. The units are looked up again on each call.
    const auto levels = [&] {
        int sum = 0;
        for (UpgradeUnit* unit : player->gameObject().GetComponentsInChildren<UpgradeUnit>())
            sum += unit->Level();
        return sum;
    };
    const int levelsBefore = levels();
    CurrencySystem* currency = scene.FindObjectOfType<CurrencySystem>();
    const int32_t coinsBefore = currency->Coins();

    const GameContent content(DRIFTGRID_ASSET_DIR);
    // The enemy dies one unit from the craft, near enough for the chest to be collected with no
    // steering. Its body is then destroyed by hand, leaving only the chest in play.
    const auto dropChest = [&] {
        GameObject& body = scene.Instantiate(*content.FindMob("MiniBossCrab"),
                                             player->transform().Position() + Vector3{1, 0, 0});
        body.GetComponent<MobBehaviour>()->Die();
        scene.Destroy(&body);
    };
    dropChest();
    // Waits at most 120 frames and stops at the first one with the wheel open, so the time the
    // pickup takes isn't fixed by the test.
    for (int i = 0; i < 120 && !wheel->gameObject().ActiveSelf(); ++i)
        engine.Tick(FRAME);
    ASSERT_TRUE(wheel->gameObject().ActiveSelf());
    EXPECT_TRUE(GameConfig::Pause(engine));
    // The shipped chest holds 40 coins with a spread of 10, so the payout runs from 40 - 10 = 30
    // up to, but not including, 40 + 10 = 50. Changing either number in the file means changing
    // these bounds.
    EXPECT_GE(currency->Coins() - coinsBefore, 30);
    EXPECT_LT(currency->Coins() - coinsBefore, 50);

    wheel->buttons[LuckWheel::SPIN_BUTTON]->GetComponent<Button>()->Click();
    // The game is paused here, yet the wheel must go on turning with each Tick. Six seconds reach
    // past the shipped endTimer of 5.
    seconds(6.0f);
    ASSERT_EQ(wheel->CurrentPhase(), LuckWheel::Phase::Result);
    wheel->buttons[LuckWheel::COMPLETE_BUTTON]->GetComponent<Button>()->Click();
    // Checked with no Tick after the click: closing the wheel, ending the pause and raising the
    // level all happen within it.
    EXPECT_FALSE(wheel->gameObject().ActiveSelf());
    EXPECT_FALSE(GameConfig::Pause(engine));
    EXPECT_EQ(levels(), levelsBefore + 1);

    // A second chest shows that the wheel can open again after a finished spin. This time no
    // button is pressed, so it is still open when the stage completes.
    dropChest();
    for (int i = 0; i < 120 && !wheel->gameObject().ActiveSelf(); ++i)
        engine.Tick(FRAME);
    ASSERT_TRUE(wheel->gameObject().ActiveSelf());
    scene.FindObjectOfType<StageManager>()->CompleteStage();
    EXPECT_FALSE(wheel->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace dg
