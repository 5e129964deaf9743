/*
 * Checks how a unit works out its values per level, announces them and switches its level objects,
 * marker and label, and how the level table is read from JSON. The fixture builds a unit with one
 * child object per level and a Listener on the same object that stores what the unit announces.
 * Starting the scene triggers the first announcement, and a successful Upgrade adds another, so
 * the length of heard shows whether something happened. Level 0 holds absolute values, later
 * levels hold percentages.
 */
#include "ship/upgrade_unit.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/text.h"
#include "ship/unit_level_table.h"

namespace dg {
namespace {

using Rows = std::vector<UnitUpgradeRow>;

// Records every announcement of the unit on its own object; subscribes on creation, as every
// upgradable module does.
class Listener : public Component {
    DG_COMPONENT(Listener)
public:
    // Needs the UpgradeUnit on the same object already, so Unit adds that one first. Subscribing
    // here, before the unit starts, is what lets the first announcement be heard.
    void Awake() override {
        GetComponent<UpgradeUnit>()->OnUnitUpgrade.Add(
            [this](const UpgradeParams& p) { heard.push_back(p); });
    }
    std::vector<UpgradeParams> heard;
};

struct UpgradeUnitTest : ::testing::Test {
    // A scene has to be loaded before scene() is used, since that dereferences the engine's active
    // scene.
    UpgradeUnitTest() {
        engine.RegisterScene("Units", nullptr);
        engine.LoadScene(0);
    }
    Scene& scene() { return *engine.ActiveScene(); }

    // A unit with one level object per level, a marker and a label; started by the next frame.
    UpgradeUnit& Unit(std::vector<Rows> levels) {
        scene().BeginBuild();
        GameObject& go = scene().CreateObject("Module");
        UpgradeUnit& unit = go.AddComponent<UpgradeUnit>();
        // Points at the listener of the unit built last; a test with two units can no longer reach
        // the first one through it.
        listener = &go.AddComponent<Listener>();
        for (Rows& rows : levels) {
            GameObject& look = scene().CreateObject("Level", &go.transform());
            // Moving the rows out is fine because levels was passed by value and is the function's
            // own copy.
            unit.upgradeParams.push_back({&look, std::move(rows)});
        }
        GameObject& marker = scene().CreateObject("LevelUp", &go.transform());
        marker.SetActive(false);
        unit.levelUpObject = &marker;
        unit.levelText = &scene().CreateObject("Label", &go.transform()).AddComponent<Text>();
        scene().EndBuild();
        return unit;
    }
    // The level indexes upgradeParams without a range check, so it must be one the unit was built
    // with.
    bool Shown(const UpgradeUnit& unit, int level) {
        return unit.upgradeParams[static_cast<size_t>(level)].objectLevel->ActiveSelf();
    }

    Engine engine;
    Listener* listener = nullptr;
};

constexpr size_t DAMAGE = static_cast<size_t>(UnitUpgradeType::DAMAGE);
constexpr size_t TIMER = static_cast<size_t>(UnitUpgradeType::TIMER);

TEST_F(UpgradeUnitTest, FirstAnnouncementComesBeforeTheFirstFrameWithTheStartLevel) {
    UpgradeUnit& unit = Unit({{{UnitUpgradeType::DAMAGE, 10}}, {{UnitUpgradeType::DAMAGE, 50}}});
    // Set after building but before start-up, which reads it: the single announcement carries 10 x
    // 1.5 = 15 and only the object of level 1 is shown.
    unit.upgradeLevel = 1;
    scene().FlushStarts();
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_FLOAT_EQ(listener->heard[0][DAMAGE], 15.0f);
    EXPECT_FALSE(Shown(unit, 0));
    EXPECT_TRUE(Shown(unit, 1));
}

// Percentages multiply level after level, so a type with no value at level 0 stays at 0: COUNT
// gets +100% of nothing. A negative percentage shrinks the value, as TIMER shows with 2 x 0.8 =
// 1.6.
TEST_F(UpgradeUnitTest, LaterLevelsCompoundPercentagesOnLevelZero) {
    UpgradeUnit& unit = Unit({{{UnitUpgradeType::DAMAGE, 10}, {UnitUpgradeType::TIMER, 2}},
                              {{UnitUpgradeType::DAMAGE, 50}, {UnitUpgradeType::TIMER, -20}},
                              {{UnitUpgradeType::DAMAGE, 20}, {UnitUpgradeType::COUNT, 100}}});
    const UpgradeParams p = unit.GetParamsByLevel(2);
    EXPECT_FLOAT_EQ(p[DAMAGE], 18.0f);                                // 10 x 1.5 x 1.2
    EXPECT_FLOAT_EQ(p[TIMER], 1.6f);                                  // a fifth shorter
    EXPECT_EQ(p[static_cast<size_t>(UnitUpgradeType::COUNT)], 0.0f);  // unset at level 0
    EXPECT_EQ(p[static_cast<size_t>(UnitUpgradeType::RANGE)], 0.0f);

    // Of two rows with the same type at level 0 the later replaces the earlier: 10 x 1.5 x 1.5 =
    // 22.5. Adding them up would give 45.
    UpgradeUnit& twice = Unit({{{UnitUpgradeType::RANGE, 10}, {UnitUpgradeType::RANGE, 10}},
                               {{UnitUpgradeType::RANGE, 50}},
                               {{UnitUpgradeType::RANGE, 50}}});
    EXPECT_FLOAT_EQ(twice.GetParamsByLevel(2)[0], 22.5f);
}

TEST_F(UpgradeUnitTest, UpgradeShowsTheNewLevelAnnouncesAndTellsWhetherMoreRemain) {
    UpgradeUnit& unit = Unit({{{UnitUpgradeType::DAMAGE, 10}},
                              {{UnitUpgradeType::DAMAGE, 100}},
                              {{UnitUpgradeType::DAMAGE, 100}}});
    scene().FlushStarts();
    // The result tells whether a further level remains, not whether the upgrade worked: going from
    // level 1 to 2 of three succeeds and still returns false.
    EXPECT_TRUE(unit.Upgrade());
    EXPECT_FALSE(unit.Upgrade());  // from the second-to-last level
    EXPECT_EQ(unit.Level(), 2);
    EXPECT_TRUE(Shown(unit, 2));
    EXPECT_FALSE(Shown(unit, 0));
    EXPECT_FALSE(Shown(unit, 1));
    // One announcement from start-up and one from each upgrade; the last carries 10 x 2 x 2 = 40.
    ASSERT_EQ(listener->heard.size(), 3u);
    EXPECT_FLOAT_EQ(listener->heard[2][DAMAGE], 40.0f);

    EXPECT_FALSE(unit.Upgrade());  // past the last level: nothing changes, nothing heard
    EXPECT_EQ(unit.Level(), 2);
    EXPECT_EQ(listener->heard.size(), 3u);

    EXPECT_TRUE(unit.Upgrade(0));  // a saved level, set directly
    EXPECT_TRUE(Shown(unit, 0));
    EXPECT_FLOAT_EQ(listener->heard.back()[DAMAGE], 10.0f);
}

// Activating sets the label in either case but shows the marker only if a higher level exists.
// Levels count from 0 inside and from 1 on the label, so level 1 reads "Level 2".
TEST_F(UpgradeUnitTest, LevelUpMarkerOnlyWhileUpgradesRemainTheLabelWhileChoosing) {
    UpgradeUnit& single = Unit({{{UnitUpgradeType::DAMAGE, 10}}});
    EXPECT_FALSE(single.HasUpgrades());
    single.ActivateLevelUpObject();
    EXPECT_FALSE(single.levelUpObject->ActiveSelf());
    EXPECT_EQ(single.levelText->text, "Level 1");

    UpgradeUnit& two = Unit({{{UnitUpgradeType::DAMAGE, 10}}, {{UnitUpgradeType::DAMAGE, 10}}});
    two.ActivateLevelUpObject();
    EXPECT_TRUE(two.levelUpObject->ActiveSelf());
    two.DeactivateLevelUpObject();
    EXPECT_FALSE(two.levelUpObject->ActiveSelf());
    two.Upgrade();
    two.ActivateLevelUpObject();
    EXPECT_FALSE(two.levelUpObject->ActiveSelf());
    EXPECT_EQ(two.levelText->text, "Level 2");
    two.DeactivateLevelUpObject();
    EXPECT_EQ(two.levelText->text, "");  // the choice is over: no label left on the craft
}

TEST(UnitLevelTableTest, ReadsRowsByKindAndNamesBadFields) {
    auto table = ParseAsset(R"({"units": [{"kind": "Tank", "levels": [
        [{"type": "DAMAGE", "value": 10}, {"type": "BULLET_RANGE", "value": 1.9}],
        [{"type": "DAMAGE", "value": 25}]]}]})",
                            "units.json", ReadUnitLevelTable);
    // Asserted first, because Value() below is only meaningful after a successful parse; the
    // message goes into the test output.
    ASSERT_TRUE(table) << table.Error().Message();
    const auto* tank = table.Value().Find("Tank");
    ASSERT_NE(tank, nullptr);
    ASSERT_EQ(tank->size(), 2u);
    EXPECT_EQ((*tank)[0][1].upgradeType, UnitUpgradeType::BULLET_RANGE);
    EXPECT_FLOAT_EQ((*tank)[0][1].Value(), 1.9f);
    EXPECT_EQ(table.Value().Find("Rocket"), nullptr);

    auto bad = ParseAsset(
        R"({"units": [{"kind": "Tank", "levels": [[{"type": "DAMAGE!", "value": 1}]]}]})",
        "units.json", ReadUnitLevelTable);
    ASSERT_FALSE(bad);
    // The error must quote the unknown type, so that whoever edits the table can find the wrong
    // row.
    EXPECT_NE(bad.Error().Message().find("DAMAGE!"), std::string::npos);
    // A unit without levels is rejected while reading, as level 0 is the base the later
    // percentages build on.
    auto empty = ParseAsset(R"({"units": [{"kind": "Tank", "levels": []}]})", "units.json",
                            ReadUnitLevelTable);
    EXPECT_FALSE(empty);
}

}  // namespace
}  // namespace dg
