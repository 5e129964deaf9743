#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "content/chest_prefabs.h"
#include "interface/luck_wheel.h"
#include "progression/chest_bonus_system.h"
#include "progression/chest_object.h"
#include "progression/heal_bonus.h"
#include "progression/run_world.h"
#include "progression/upgrade_kit.h"
#include "progression/upgrade_system.h"
#include "stats/damage_module.h"
#include "stats/health_module.h"

namespace dg::test {
namespace {

using T = UnitUpgradeType;

// A chest pays 20 coins flat; a spin lasts exactly one second, its highlight steps after
// 0.1 s, then 0.15 s, 0.2 s ...; a chest with no unit to raise heals 25 percent.
ChestBalance TestBalance() {
    ChestBalance b;
    b.coins = 20;
    b.randomDelta = 0;
    b.radius = 0.8f;
    b.healAmount = 25;
    b.startTimer = b.endTimer = 1.0f;
    b.timerTransition = 0.1f;
    b.deltaTimerTransition = 0.05f;
    return b;
}

// RunWorld with the upgrade system, the chest system and the real wheel panel.
struct ChestWorld : RunWorld {
    explicit ChestWorld(float income = 1.0f, ChestBalance balance = TestBalance())
        : RunWorld(income), chests(balance) {
        kit.healData.name = UpgradeData::HEAL;
        kit.upgradeData.push_back({true, "DamageModule", "", nullptr, "damage"});
        kit.upgradeData.push_back({true, "HealthModule", "", nullptr, "health"});
        scene().BeginBuild();
        upgrades = &main->gameObject().AddComponent<UpgradeSystem>();
        upgrades->upgradeKit = &kit;
        system = BuildChests(scene(), {main, &kit, &chests, currency, ui});
        scene().EndBuild();
        wheel = ui->luckWheel.get();
        Frame();
    }

    // A damage booster on the craft with `levels` levels.
    UpgradeUnit& Booster(int levels = 3) {
        std::vector<float> values(static_cast<size_t>(levels), 10.0f);
        auto& module = Attach(Passive<DamageModule>(T::MULTIPLIER, values));
        return *module.GetComponent<UpgradeUnit>();
    }

    // Chests lying next to the core, then the sweep and the glide.
    void CollectChests(int count = 1) {
        for (int i = 0; i < count; ++i)
            scene().Instantiate(chests.ChestTemplate(), Vector3{0.5f, 0, 0.5f});
        Frames(40);
    }

    bool WheelOpen() const { return wheel->gameObject().ActiveSelf(); }

    // Spins and waits for the result.
    void SpinToResult() {
        wheel->Spin();
        for (int i = 0; i < 200 && wheel->CurrentPhase() != LuckWheel::Phase::Result; ++i)
            Frame();
        ASSERT_EQ(wheel->CurrentPhase(), LuckWheel::Phase::Result);
    }

    UpgradeKit kit;
    ChestPrefabs chests;
    UpgradeSystem* upgrades = nullptr;
    ChestBonusSystem* system = nullptr;
    LuckWheel* wheel = nullptr;
};

// Coins reach the balance when the chest arrives, with the income multiplier, truncated; the
// wheel only counts them up for show and pays nothing more.
TEST(ChestCoins, PaidOnceOnCollection) {
    const struct {
        float income;
        int32_t paid;
    } cases[] = {{1.0f, 20}, {1.5f, 30}, {1.33f, 26}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.income);
        ChestWorld w(c.income);
        w.Booster();
        const int32_t before = w.currency->Coins();
        w.CollectChests();
        EXPECT_EQ(w.currency->Coins() - before, c.paid);
        ASSERT_TRUE(w.WheelOpen());
        w.SpinToResult();
        EXPECT_EQ(w.wheel->ShownCoins(), c.paid);  // one a frame, and a second is enough
        w.wheel->Complete();
        w.Frames(5);
        EXPECT_EQ(w.currency->Coins() - before, c.paid);
        EXPECT_EQ(w.currency->GetMoneySession(), c.paid);
    }
}

// The deviation is a whole number in [-delta, delta): both ends below are reached, the upper
// one never.
TEST(ChestCoins, TheDeviationLeavesOutItsUpperBound) {
    ChestWorld w;
    GameObject& go = w.scene().Instantiate(w.chests.ChestTemplate(), Vector3{50, 0, 50});
    ChestObject& chest = *go.GetComponent<ChestObject>();
    chest.coinsForCollect = 20;
    chest.randomDelta = 3;
    std::set<int32_t> seen;
    for (int i = 0; i < 500; ++i)
        seen.insert(chest.GetCoins());
    EXPECT_EQ(seen, (std::set<int32_t>{17, 18, 19, 20, 21, 22}));
}

TEST(ChestQueue, AChestCollectedDuringAnUpgradeChoiceWaitsForItToClose) {
    ChestWorld w;
    w.Booster();
    w.upgrades->LevelUp(1);
    w.Frame();
    ASSERT_TRUE(w.upgrades->InUpgrading());
    w.CollectChests();  // the sweep and the glide go on while the cards pause the run
    EXPECT_EQ(w.system->Queued(), 1u);
    EXPECT_FALSE(w.WheelOpen());
    EXPECT_EQ(w.currency->Coins(), 20);  // paid already

    w.upgrades->UpgradeSelected(w.kit.healData);  // the heal card ends the choice at once
    w.Frame();
    EXPECT_TRUE(w.WheelOpen());
    EXPECT_TRUE(GameConfig::Pause(w.engine));
    EXPECT_EQ(w.system->Queued(), 0u);
}

TEST(ChestQueue, AChoiceWaitsWhileTheWheelIsOpen) {
    ChestWorld w;
    w.Booster();
    w.CollectChests();
    ASSERT_TRUE(w.WheelOpen());
    w.upgrades->LevelUp(1);
    w.Frames(10);
    EXPECT_FALSE(w.upgrades->InUpgrading());
    w.SpinToResult();
    EXPECT_FALSE(w.upgrades->InUpgrading());
    w.wheel->Complete();
    w.Frame();
    EXPECT_TRUE(w.upgrades->InUpgrading());
    EXPECT_FALSE(w.WheelOpen());
}

TEST(ChestQueue, TwoChestsOpenTwoWheelsOneAfterTheOther) {
    ChestWorld w;
    UpgradeUnit& unit = w.Booster(5);
    w.CollectChests(2);
    EXPECT_EQ(w.currency->Coins(), 40);
    ASSERT_TRUE(w.WheelOpen());
    EXPECT_EQ(w.system->Queued(), 1u);
    w.SpinToResult();
    w.Frames(30);
    EXPECT_EQ(w.system->Queued(), 1u);  // the first wheel still waits for its claim
    w.wheel->Complete();
    EXPECT_FALSE(w.WheelOpen());
    w.Frame();
    ASSERT_TRUE(w.WheelOpen());
    EXPECT_EQ(w.system->Queued(), 0u);
    EXPECT_EQ(w.wheel->CurrentPhase(), LuckWheel::Phase::Ready);
    EXPECT_EQ(w.wheel->ShownCoins(), 0);
    w.SpinToResult();
    w.wheel->Complete();
    w.Frames(5);
    EXPECT_FALSE(w.WheelOpen());
    EXPECT_FALSE(GameConfig::Pause(w.engine));
    EXPECT_EQ(unit.Level(), 2);
}

// A unit at its last level takes no slot: with one unit left to raise, all 16 slots are it,
// with its card's picture, and the spin always raises it.
TEST(ChestWheel, OnlyUnitsBelowTheirLastLevelFillTheSlots) {
    ChestWorld w;
    UpgradeUnit& full = w.Booster(1);  // has nowhere to rise
    auto& health = w.Attach(w.Passive<HealthModule>(T::MULTIPLIER, {10, 10, 10}));
    UpgradeUnit& open = *health.GetComponent<UpgradeUnit>();
    std::vector<std::string> sprites;
    const std::vector<Component*> data = w.system->GetData(sprites);
    ASSERT_EQ(data.size(), 16u);
    ASSERT_EQ(sprites.size(), 16u);
    for (size_t i = 0; i < data.size(); ++i) {
        EXPECT_EQ(data[i], &open);
        EXPECT_EQ(sprites[i], "health");
    }

    w.CollectChests();
    ASSERT_TRUE(w.WheelOpen());
    for (const Ref<LuckWheelElement>& slot : w.wheel->elements) {
        EXPECT_EQ(slot->Data(), &open);
        EXPECT_EQ(slot->PictureSprite(), "health");
    }
    w.SpinToResult();
    EXPECT_EQ(w.wheel->rolledImage->sprite, "health");
    EXPECT_TRUE(w.wheel->rolledImage->gameObject().ActiveSelf());
    w.wheel->Complete();
    EXPECT_EQ(open.Level(), 1);
    EXPECT_EQ(full.Level(), 0);
}

// Every step of the highlight waits the set delta longer than the one before, the spin ends
// when its time is used up, and the unit in the slot it stops on rises exactly one level.
TEST(ChestWheel, TheHighlightSlowsByTheDeltaAndTheUnitUnderItRisesOneLevel) {
    ChestWorld w;
    UpgradeUnit& damage = w.Booster(5);
    auto& health = w.Attach(w.Passive<HealthModule>(T::MULTIPLIER, {10, 10, 10, 10, 10}));
    UpgradeUnit& armour = *health.GetComponent<UpgradeUnit>();
    w.CollectChests();
    ASSERT_TRUE(w.WheelOpen());
    ASSERT_TRUE(w.wheel->buttons[LuckWheel::SPIN_BUTTON]->ActiveSelf());
    EXPECT_FALSE(w.wheel->buttons[LuckWheel::SKIP_BUTTON]->ActiveSelf());
    EXPECT_FALSE(w.wheel->buttons[LuckWheel::COMPLETE_BUTTON]->ActiveSelf());

    w.wheel->Spin();
    EXPECT_FALSE(w.wheel->buttons[LuckWheel::SPIN_BUTTON]->ActiveSelf());
    EXPECT_TRUE(w.wheel->buttons[LuckWheel::SKIP_BUTTON]->ActiveSelf());
    const int start = w.wheel->CurrentElement();
    std::vector<int> stepFrames;  // frames spent on each slot
    int element = start, frames = 0, steps = 0;
    while (w.wheel->CurrentPhase() == LuckWheel::Phase::Spinning && frames < 300) {
        w.Frame();
        ++frames;
        if (w.wheel->CurrentElement() != element) {
            ++steps;
            EXPECT_EQ(w.wheel->CurrentElement(), (element + 1) % 16);
            EXPECT_NEAR(w.wheel->StepInterval(), 0.1f + 0.05f * static_cast<float>(steps), 1e-4f);
            element = w.wheel->CurrentElement();
            stepFrames.push_back(frames);
            frames = 0;
        }
    }
    ASSERT_EQ(w.wheel->CurrentPhase(), LuckWheel::Phase::Result);
    // 0.1 + 0.15 + 0.2 + 0.25 = 0.7 s of steps in a one-second spin, the fifth never comes.
    EXPECT_EQ(steps, 4);
    for (size_t i = 1; i < stepFrames.size(); ++i)
        EXPECT_GT(stepFrames[i], stepFrames[i - 1]);
    EXPECT_EQ(w.wheel->CurrentElement(), (start + steps) % 16);
    EXPECT_TRUE(w.wheel->buttons[LuckWheel::COMPLETE_BUTTON]->ActiveSelf());

    Component* won = w.wheel->CurrentData();
    ASSERT_TRUE(won == &damage || won == &armour);
    w.wheel->Complete();
    w.wheel->Complete();  // a second claim gives nothing more
    EXPECT_EQ(damage.Level() + armour.Level(), 1);
    EXPECT_EQ(static_cast<UpgradeUnit*>(won)->Level(), 1);
    EXPECT_FALSE(GameConfig::Pause(w.engine));
    EXPECT_FALSE(w.system->Opening());
}

// Skipping lands on the slot the spin would have reached at the same frame rate and leaves
// the coin counter where it stood.
TEST(ChestWheel, SkipLandsWhereTheSpinWouldHaveAndFreezesTheCoins) {
    ChestWorld waited, skipped;
    for (ChestWorld* w : {&waited, &skipped}) {
        w->Booster(5);
        w->CollectChests();
        ASSERT_TRUE(w->WheelOpen());
        w->wheel->Spin();
    }
    waited.SpinToResult();
    skipped.Frames(5);
    skipped.wheel->Skip();
    EXPECT_EQ(skipped.wheel->CurrentPhase(), LuckWheel::Phase::Result);
    EXPECT_TRUE(skipped.wheel->buttons[LuckWheel::COMPLETE_BUTTON]->ActiveSelf());
    EXPECT_EQ(skipped.wheel->CurrentElement(), waited.wheel->CurrentElement());
    const int32_t frozen = skipped.wheel->ShownCoins();
    EXPECT_LT(frozen, 20);
    skipped.Frames(30);
    EXPECT_EQ(skipped.wheel->ShownCoins(), frozen);
    EXPECT_EQ(skipped.wheel->coinsText->text, std::to_string(frozen));
}

// No unit can rise: the chest heals the craft by the set percent and says so; the next chest,
// once a unit that can rise is aboard, opens the wheel again.
TEST(ChestHeal, NoRaisableUnitHealsTheCraftInstead) {
    ChestWorld w;
    w.main->DecreaseHealth(60);
    const int32_t hurt = w.main->Health();
    w.CollectChests();
    EXPECT_FALSE(w.WheelOpen());
    EXPECT_FALSE(GameConfig::Pause(w.engine));
    EXPECT_EQ(w.main->Health(), hurt + w.main->StockHealth() * 25 / 100);
    EXPECT_EQ(w.system->HealsGiven(), 1);
    EXPECT_EQ(w.currency->Coins(), 20);  // paid all the same
    const std::vector<std::string> popups = w.Popups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), HealBonus::MESSAGE), popups.end());

    w.Booster();
    w.CollectChests();
    EXPECT_TRUE(w.WheelOpen());
    EXPECT_EQ(w.system->HealsGiven(), 1);
}

}  // namespace
}  // namespace dg::test
