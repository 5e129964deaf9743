/*
 * Checks the upgrade choice from a reached level to the resumed run, on a small hand-made world
 * instead of the shipped content. LevelUp asks for a choice, the next unpaused frame pauses the
 * run and opens the card panel, and picking a card either raises a unit, heals, or shows free
 * cells and waits for a tap. The pause flag is shared with the pause menu, so the tests watch it
 * beside the panel. After a raise or a placement the result stays on show for a while before the
 * pause ends.
 */
#include <gtest/gtest.h>

#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "progression/run_world.h"
#include "progression/upgrade_card_ui.h"
#include "progression/upgrade_grid_point.h"
#include "progression/upgrade_kit.h"
#include "progression/upgrade_system.h"
#include "stats/damage_module.h"

namespace dg::test {
namespace {

using T = UnitUpgradeType;

// The craft of RunWorld with the upgrade system, a three-slot card panel, a camera looking
// straight down and one grid point right of the core.
struct ChoiceWorld : RunWorld {
    ChoiceWorld() {
        boosterTemplate = std::make_unique<Prefab>("Booster", [](Scene& s) -> GameObject& {
            s.BeginBuild();
            // Two level rows, so a fresh Booster stands at level 0 and a single raise takes it to
            // its last level. The unique-card test depends on that.
            DamageModule& m = ModuleBuilder::Build<DamageModule>(s, "Booster", {});
            AuthorUnit(m.gameObject().AddComponent<UpgradeUnit>(), "Booster",
                       {{{T::MULTIPLIER, 1.5f}}, {{T::MULTIPLIER, 10}}});
            s.EndBuild();
            return m.gameObject();
        });
        kit.healData.name = "Heal";
        for (const char* name : {"Booster", "B", "C", "D"})
            kit.upgradeData.push_back(
                {false, name, std::string(name) + " text", boosterTemplate.get(), name});

        GameObject& panel = scene().CreateObject("UpgradePanel");
        for (int i = 0; i < 3; ++i) {
            GameObject& slot = scene().CreateObject("Card", &panel.transform());
            // The slots start at height 400 and the layout test expects it unchanged: laying out
            // the cards moves them in x alone.
            slot.AddComponent<RectTransform>().anchoredPosition = {0, 400};
            cards.push_back(&slot.AddComponent<UpgradeCardUI>());
        }
        panel.SetActive(false);
        ui->upgradePanel = &panel;
        ui->controlPanel = &scene().CreateObject("Controls");

        GameObject& rig = scene().CreateObject("Rig");
        GameObject& eye = scene().CreateObject("Camera", &rig.transform());
        eye.transform().SetPosition({0, 20, 0});
        eye.transform().SetEulerAngles({90, 0, 0});
        camera = &eye.AddComponent<Camera>();

        scene().BeginBuild();
        GameObject& point = scene().CreateObject("GridPoint", &main->transform());
        point.SetLayer(GameLayers::GRID_POINT);
        point.transform().SetLocalPosition({2, 0, 0});
        point.AddComponent<BoxCollider>().size = {1.8f, 0.5f, 1.8f};
        gridPoint = &point.AddComponent<UpgradeGridPoint>();
        // Starts hidden, so a test that finds the point active knows that a picked card has shown
        // it.
        point.SetActive(false);
        upgrades = &main->gameObject().AddComponent<UpgradeSystem>();
        upgrades->upgradeKit = &kit;
        upgrades->camera = camera;
        upgrades->mask = LayerMask::MaskOf(0);
        scene().EndBuild();
        Frame();
    }

    // Looks at each slot's own active flag and not at the panel's, so tests check the panel
    // separately.
    std::vector<const UpgradeCardUI*> Shown() const {
        std::vector<const UpgradeCardUI*> out;
        for (auto* c : cards)
            if (c->gameObject().ActiveSelf()) out.push_back(c);
        return out;
    }

    void Tap(Vector3 world) {
        const Vector3 s = camera->WorldToScreenPoint(world);
        // The press lasts one frame. The release is set without running a frame, so the system
        // sees it in the next frame the caller runs.
        engine.input().SetPointer(true, {s.x, s.y});
        Frame();
        engine.input().SetPointer(false, {s.x, s.y});
    }

    std::unique_ptr<Prefab> boosterTemplate;
    UpgradeKit kit;
    std::vector<UpgradeCardUI*> cards;
    Camera* camera = nullptr;
    UpgradeGridPoint* gridPoint = nullptr;
    UpgradeSystem* upgrades = nullptr;
};

TEST(UpgradeChoiceLayout, CardsAreCentredInARow) {
    // Neighbouring cards stand 305 apart around zero, so card i of n sits at (i - (n - 1) / 2) *
    // 305. Two cards give -152.5 and 152.5, three give -305, 0 and 305.
    const struct {
        int cards;
        std::vector<float> x;
    } cases[] = {{1, {0}}, {2, {-152.5f, 152.5f}}, {3, {-305, 0, 305}}};
    for (const auto& c : cases) {
        ChoiceWorld w;
        // Shrinking the kit is what limits the offer: with fewer cards than slots, each remaining
        // card is drawn and the spare slots stay hidden.
        w.kit.upgradeData.resize(static_cast<size_t>(c.cards));
        w.upgrades->LevelUp(1);
        w.Frame();
        EXPECT_TRUE(GameConfig::Pause(w.engine));
        EXPECT_TRUE(w.ui->upgradePanel->ActiveSelf());
        const auto shown = w.Shown();
        ASSERT_EQ(shown.size(), c.x.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_FLOAT_EQ(shown[i]->GetComponent<RectTransform>()->anchoredPosition.x, c.x[i]);
            EXPECT_FLOAT_EQ(shown[i]->GetComponent<RectTransform>()->anchoredPosition.y, 400);
        }
    }
}

TEST(UpgradeChoiceFlow, ALevelReachedUnderThePauseMenuWaitsForItToClose) {
    ChoiceWorld w;
    w.upgrades->LevelUp(1);
    GameConfig::SetPause(w.engine, true);  // the pause menu opened in the same frame
    w.Frames(3);
    EXPECT_FALSE(w.ui->upgradePanel->ActiveSelf());
    GameConfig::SetPause(w.engine, false);
    w.Frame();
    EXPECT_TRUE(w.ui->upgradePanel->ActiveSelf());
    EXPECT_TRUE(GameConfig::Pause(w.engine));
}

TEST(UpgradeChoiceFlow, ATapOnAGridPointPlacesTheModuleWhichTheCraftConnects) {
    ChoiceWorld w;
    w.kit.upgradeData.resize(1);  // the booster card only
    // Goes through the experience system instead of calling LevelUp, so the link from a gained
    // level to the opened choice is covered too.
    w.experience->SetExperienceForLevel(1);
    w.experience->AddExperience(1);
    w.Frame();
    ASSERT_EQ(w.Shown().size(), 1u);
    w.cards[0]->Select();
    EXPECT_FALSE(w.ui->upgradePanel->ActiveSelf());
    EXPECT_TRUE(w.gridPoint->gameObject().ActiveSelf());  // free cell: shown
    w.Frames(30);
    EXPECT_TRUE(GameConfig::Pause(w.engine));  // waiting for the tap as long as it takes

    w.Tap(w.gridPoint->transform().Position());
    // The world held no DamageModule before the tap, so the one found here is the placed one.
    DamageModule* placed = w.scene().FindObjectOfType<DamageModule>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<UpgradeUnit>()->UpgradeType(), "Booster");
    EXPECT_FALSE(w.gridPoint->gameObject().ActiveSelf());
    w.Frames(30);
    EXPECT_TRUE(GameConfig::Pause(w.engine));  // still showing the part
    EXPECT_EQ(placed->State(), BaseModule::ModuleState::Connected);
    w.Frames(40);
    EXPECT_FALSE(GameConfig::Pause(w.engine));
    EXPECT_FALSE(w.upgrades->InUpgrading());
    EXPECT_TRUE(w.upgrades->HasUnit("Booster"));
}

TEST(UpgradeChoiceUnique, WithdrawnAtTheLastLevelAndRestoredWhenTheUnitLeaves) {
    ChoiceWorld w;
    w.kit.upgradeData.resize(1);
    w.kit.upgradeData[0].onlyUpgrade = true;
    // A reference into the vector, taken after the resize. Restricted() hands out pointers to the
    // kit's own cards, so the comparison below needs this very element and not a copy.
    const UpgradeData& card = w.kit.upgradeData[0];
    DamageModule& unit =
        *w.scene().Instantiate(*w.boosterTemplate, Vector3{20, 0, 0}).GetComponent<DamageModule>();
    // Joined by hand before any choice, so the craft already owns the unit and the unique card
    // raises it instead of asking for a cell.
    unit.SetState(BaseModule::ModuleState::Free);
    w.Attach(unit);
    EXPECT_TRUE(w.upgrades->HasUnit("Booster"));

    w.upgrades->LevelUp(1);
    w.Frame();
    w.cards[0]->Select();  // raises the unit at once: its last level
    EXPECT_EQ(w.upgrades->Restricted(), (std::vector<const UpgradeData*>{&card}));
    w.Frames(70);
    EXPECT_FALSE(GameConfig::Pause(w.engine));

    w.upgrades->LevelUp(2);
    w.Frame();
    ASSERT_EQ(w.Shown().size(), 1u);
    EXPECT_EQ(w.Shown()[0]->Data()->name, "Heal");  // nothing else left
    // Damage first, so that the heal has something to restore. Healing has no result to show,
    // hence the pause must be gone without running another frame.
    w.main->DecreaseHealth(50);
    w.cards[0]->Select();
    EXPECT_EQ(w.main->Health(), 80);
    EXPECT_FALSE(GameConfig::Pause(w.engine));

    w.Lose(unit);
    EXPECT_TRUE(w.upgrades->Restricted().empty());
}

}  // namespace
}  // namespace dg::test
