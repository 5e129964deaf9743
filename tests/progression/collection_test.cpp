/*
 * Most of these tests lay an orb or bonus in a RunWorld, let frames run and check what its arrival
 * did. The collect system's sweep claims what lies in range, the object glides to the module that
 * found it, and OnObjectCollected fires as it arrives, so effects show only after enough frames.
 * Thresholds and bonus fields are therefore set before the frames run. The experience arithmetic
 * is tested directly through AddExperience, and the bonus generator by counting what it spawns.
 */
#include <gtest/gtest.h>

#include "enemies/chapter_config.h"
#include "progression/bomb_bonus.h"
#include "progression/bonus_generator.h"
#include "progression/heal_bonus.h"
#include "progression/magnet_bonus.h"
#include "progression/money_bonus.h"
#include "progression/run_world.h"
#include "stats/experience_module.h"
#include "stats/magnet_module.h"

namespace dg::test {
namespace {

using T = UnitUpgradeType;

TEST(CollectionRun, KilledMobsDropOrbsThatTheSweepBringsInAndLevelsRiseOnTheCurve) {
    RunWorld w;
    // The stage flow's answer to every level: the next threshold from the chapter's curve.
    AnimationCurve curve;
    // Two orbs bring 3, so the levels expected below need thresholds between 1.5 and 3 for levels
    // 0 to 2. A straight line between these keys would already ask 2 + 50 × 2/50 = 4 at level 2;
    // the test relies on the curve starting out flatter than that.
    curve.AddKey(0, 2);
    curve.AddKey(1, 52);
    auto threshold = [&](int level) { return curve.Evaluate(float(level) / 50.0f); };
    w.experience->SetExperienceForLevel(threshold(0));
    std::vector<int> levels;
    // The next threshold is set inside the event, so an orb that arrives later is measured against
    // the new level's value.
    w.experience->OnLevelReached.Add([&](int level) {
        levels.push_back(level);
        w.experience->SetExperienceForLevel(threshold(level));
    });

    for (int i = 0; i < 6; ++i) {
        // The farthest mob stands at (1, 0, 1), about 1.41 from the core, so each orb drops inside
        // the base sweep range of 1.75.
        MobHandler& mob = w.Mob({1.0f, 0, 0.2f * float(i)}, 5, 1.5f);
        mob.DecreaseHealth(10);  // dies, drops an orb where it stood
    }
    // Orbs leave the pool at the moment of death, before a frame has run.
    ASSERT_EQ(w.orbPool->IdleCount(), 20 - 6);
    w.Frames(40);  // a sweep or two, then the glide

    EXPECT_EQ(w.collected.size(), 6u);
    EXPECT_EQ(w.orbPool->IdleCount(), 20);  // every orb went back
    // Orbs of 1.5 against thresholds rising from 2: every second orb raises a level.
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(w.experience->Level(), 3);
    EXPECT_FLOAT_EQ(w.experience->ExperienceForLevel(), threshold(3));
}

TEST(CollectionSweep, RunsAroundEveryModuleWithinTheMagnetRangeAndClaimsOnce) {
    RunWorld w;
    // Built but not yet attached, so the first 40 frames run with the core's own range.
    auto& magnet = w.Passive<MagnetModule>(T::RANGE, {4, 50});
    // Its centre is about 3.24 from the core: beyond the base 1.75, within the 4 that the magnet
    // brings.
    ExperienceObject& far = w.Orb({-0.5f, 0, 3.2f}, 1);  // within 4 of the core and the magnet
    w.Frames(40);
    EXPECT_TRUE(w.collected.empty());  // 3.2 from the core: outside 1.75

    // A place where no module stands, so the position check below can't pass unless the event
    // fired.
    Vector3 arrivedAt{99, 99, 99};
    w.collect->OnObjectCollected.Add(
        [&](WorldObject* o) { arrivedAt = o->transform().Position(); });
    w.Attach(magnet);  // at (2, 0, 0): the range of 4 now holds around the core too
    EXPECT_FLOAT_EQ(w.collect->Range(), 4.0f);
    w.Frames(40);
    ASSERT_EQ(w.collected.size(), 1u);
    EXPECT_EQ(w.collected[0], &far);
    // The core claimed it first in the pass; the magnet's query no longer takes it.
    EXPECT_TRUE(Vector3::Approximately(arrivedAt, w.main->transform().Position()));

    // The second value is a percentage on top of the first: 4 × 1.5 = 6.
    magnet.GetComponent<UpgradeUnit>()->Upgrade();
    EXPECT_FLOAT_EQ(w.collect->Range(), 6.0f);
    w.Lose(magnet);
    EXPECT_FLOAT_EQ(w.collect->Range(), 1.75f);
    EXPECT_EQ(w.collect->SweptModules(), 1u);
}

TEST(CollectionSweep, AnOrbGlidesToTheModuleThatFoundIt) {
    RunWorld w;
    auto& side = w.Attach(w.Passive<MagnetModule>(T::RANGE, {1.0f}));
    // It lies 0.8 from the side module, inside that module's range of 1.
    ExperienceObject& orb = w.Orb(side.transform().Position() + Vector3(0.8f, 0, 0), 1);
    Vector3 seenAt{99, 99, 99};
    w.collect->OnObjectCollected.Add([&](WorldObject* o) { seenAt = o->transform().Position(); });
    w.Frames(40);
    EXPECT_TRUE(Vector3::Approximately(seenAt, side.transform().Position()));
    // The reference is still good after collection because a pooled orb is switched off, not
    // destroyed.
    EXPECT_FALSE(orb.gameObject().ActiveSelf());
}

TEST(CollectionExperience, GainsAgainstTheThreshold) {
    const struct {
        float threshold, multiplier;
        std::vector<float> gains;
        int level;
        float left;
    } cases[] = {
        {5, 1, {5}, 1, 0},      // exactly the threshold raises the level
        {5, 1, {40}, 1, 0},     // far above: one level, the surplus is lost
        {12, 2, {5}, 0, 10},    // an experience module doubling an orb of 5
        {10, 1, {4, 4}, 0, 8},  // below: it adds up
    };
    // Each case gets its own world, so level and experience start from zero.
    for (const auto& c : cases) {
        RunWorld w;
        auto& booster = w.Passive<ExperienceModule>(T::MULTIPLIER, {c.multiplier});
        // With a multiplier of 1 the module stays off the craft, so those cases also cover the
        // factor used when none is aboard.
        if (c.multiplier != 1) w.Attach(booster);
        w.experience->SetExperienceForLevel(c.threshold);
        for (float g : c.gains)
            w.experience->AddExperience(g);
        EXPECT_EQ(w.experience->Level(), c.level) << c.threshold;
        EXPECT_FLOAT_EQ(w.experience->CurrentExperience(), c.left) << c.threshold;
    }
}

TEST(CollectionExperience, TheModuleLeavingRestoresFactorOne) {
    RunWorld w;
    auto& booster = w.Attach(w.Passive<ExperienceModule>(T::MULTIPLIER, {2, 50}));
    EXPECT_FLOAT_EQ(w.experience->Multiplier(), 2.0f);
    booster.GetComponent<UpgradeUnit>()->Upgrade();
    // The upgrade adds 50 percent to the module's value: 2 × 1.5 = 3.
    EXPECT_FLOAT_EQ(w.experience->Multiplier(), 3.0f);
    w.Lose(booster);
    // High enough that the 5 stays readable; reaching a level would reset the current experience
    // to 0.
    w.experience->SetExperienceForLevel(100);
    w.experience->AddExperience(5);
    EXPECT_FLOAT_EQ(w.experience->CurrentExperience(), 5.0f);
}

// A bonus copy lying at `at`, built like the generator's templates.
template <class B>
B& LayBonus(RunWorld& w, Vector3 at) {
    w.scene().BeginBuild();
    GameObject& go = w.scene().CreateObject(B::StaticClassName());
    // The collect system's mask holds this layer alone, so a bonus on another one would not be
    // swept up.
    go.SetLayer(GameLayers::COLLECTABLE);
    go.AddComponent<SphereCollider>().isTrigger = true;
    B& bonus = go.AddComponent<B>();
    go.transform().SetPosition(at);
    w.scene().EndBuild();
    // The caller can still fill in amounts and radii, since the pickup needs frames to run.
    return bonus;
}

TEST(CollectionBonuses, MoneyPaysWithTheIncomeMultiplierAndSaysSo) {
    RunWorld w(1.5f);
    auto& coins = LayBonus<MoneyBonus>(w, {1, 0, 0});
    coins.amount = 15;
    w.Frames(40);
    EXPECT_EQ(w.currency->Coins(), 22);  // 15 × 1.5 truncated
    EXPECT_EQ(w.engine.store().GetInt("Money"), 22);
    const auto popups = w.Popups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), MoneyBonus::Message(22)), popups.end());
    w.Frames(2);  // destroyed after the pickup
    EXPECT_EQ(w.scene().FindObjectOfType<MoneyBonus>(), nullptr);
}

TEST(CollectionBonuses, HealRestoresEveryModule) {
    RunWorld w;
    auto& hull = w.Attach(w.Passive<ExperienceModule>(T::MULTIPLIER, {1}));
    hull.DecreaseHealth(50);
    w.main->DecreaseHealth(50);
    // Both modules stand at 50 of 100 here, so 30 more gives 80, short of full health.
    LayBonus<HealBonus>(w, {1, 0, 0}).healthAmount = 30;
    w.Frames(40);
    EXPECT_EQ(hull.Health(), 80);
    EXPECT_EQ(w.main->Health(), 80);
    const auto popups = w.Popups();
    EXPECT_NE(std::find(popups.begin(), popups.end(), HealBonus::MESSAGE), popups.end());
}

TEST(CollectionBonuses, BombHitsTheMobsAroundTheCraft) {
    RunWorld w;
    MobHandler& near = w.Mob({3, 0, 0}, 50);
    MobHandler& far = w.Mob({20, 0, 0}, 50);
    auto& bomb = LayBonus<BombBonus>(w, {1, 0, 0});
    bomb.radius = 5;
    // Less than the mobs' 50 health, so the one that is hit survives and its remaining 30 can be
    // read.
    bomb.damage = 20;
    bomb.mask = LayerMask::MaskOf(GameLayers::MOBS);
    w.Frames(40);
    EXPECT_FLOAT_EQ(near.CurrentHealth(), 30);
    EXPECT_FLOAT_EQ(far.CurrentHealth(), 50);
}

TEST(CollectionBonuses, BombSparesTheBosses) {
    RunWorld w;
    MobHandler& crab = w.Mob({3, 0, 0}, 50);
    std::vector<MobHandler*> bosses;
    for (const char* boss : {"BossGolem", "BossWhale", "BossWorm"})
        bosses.push_back(&w.Mob({-3, 0, 0}, 50, 1, boss));
    auto& bomb = LayBonus<BombBonus>(w, {1, 0, 0});
    bomb.radius = 8;
    bomb.damage = 20;
    bomb.mask = LayerMask::MaskOf(GameLayers::MOBS);
    w.Frames(40);
    // The ordinary mob's loss proves that the bomb went off; without it, unhurt bosses would show
    // nothing.
    EXPECT_FLOAT_EQ(crab.CurrentHealth(), 30);
    for (MobHandler* boss : bosses) {
        EXPECT_FLOAT_EQ(boss->CurrentHealth(), 50) << boss->Behaviour()->ClassName();
        EXPECT_FALSE(boss->idle);
    }
}

TEST(CollectionBonuses, MagnetPullsEveryLyingOrbWithoutAnnouncingIt) {
    RunWorld w;
    // Keeps the 3 + 4 = 7 points below a level, which would otherwise reset the sum.
    w.experience->SetExperienceForLevel(100);
    w.Orb({30, 0, 0}, 3);
    w.Orb({-25, 0, 10}, 4);
    LayBonus<MagnetBonus>(w, {1, 0, 0});
    // The orbs start 30 and about 27 away, so their glide gets more frames than in the other
    // tests.
    w.Frames(200);
    ASSERT_EQ(w.collected.size(), 1u);  // the magnet itself only
    EXPECT_FLOAT_EQ(w.experience->CurrentExperience(), 7.0f);
    EXPECT_EQ(w.orbPool->IdleCount(), 20);
}

TEST(CollectionBonusGenerator, SpawnsOnACircleOnlyWhileRunningAndUnpaused) {
    RunWorld w;
    // The copies carry no collider, so the sweep can't pick them up and spoil the count.
    Prefab heal("Heal", [](Scene& s) -> GameObject& {
        GameObject& go = s.CreateObject("Heal");
        go.AddComponent<HealBonus>();
        return go;
    });
    auto& gen = w.scene().CreateObject("Bonuses").AddComponent<BonusGenerator>();
    gen.creationRange = 10;
    gen.creationTimer = 1;
    gen.deltaTimer = 0;
    gen.playerTransform = &w.main->transform();
    gen.bonuses = {nullptr};
    auto count = [&] { return w.scene().FindObjectsOfType<HealBonus>().size(); };

    w.Frames(120);
    EXPECT_EQ(count(), 0u);  // not started
    gen.StartGenerating();
    w.Frames(90);
    EXPECT_EQ(count(), 0u);  // the only slot is empty: waiting
    gen.bonuses = {&heal};
    // The wait ran out while the slot was empty, so one frame is enough once there is something to
    // spawn.
    w.Frame();
    ASSERT_EQ(count(), 1u);
    HealBonus* first = w.scene().FindObjectOfType<HealBonus>();
    EXPECT_NEAR(Vector3::Distance(first->transform().Position(), w.main->transform().Position()),
                10.0f, 1e-4f);

    // The run's pause and the generator's own are tried one at a time, each for longer than the 61
    // frames that later suffice for a spawn. Either must stop the timer by itself.
    GameConfig::SetPause(w.engine, true);
    w.Frames(120);
    EXPECT_EQ(count(), 1u);
    GameConfig::SetPause(w.engine, false);
    gen.SetPause(true);
    w.Frames(120);
    EXPECT_EQ(count(), 1u);
    gen.SetPause(false);
    w.Frames(61);
    EXPECT_EQ(count(), 2u);
}

}  // namespace
}  // namespace dg::test
