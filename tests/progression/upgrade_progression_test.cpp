/*
 * Runs the progression with the shipped unit rows, cards and templates on top of the simulated
 * run. The tests go from the data (card parsing and the kit) through fitting modules with cells
 * and markers, to choosing, withdrawing cards and collecting bonuses, and end with one whole
 * choice from orbs to a placed module. ProgressionWorld does the wiring: templates are built from
 * the tables, cards point at those templates, and BuildProgression ties both to the craft, camera
 * and interface. Cards and modules are compared by address, so the world must keep them in place
 * while a test runs.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "content/module_prefabs.h"
#include "content/progression_prefabs.h"
#include "content/ui_prefabs.h"
#include "content/weapon_prefabs.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "progression/bomb_bonus.h"
#include "progression/bonus_generator.h"
#include "progression/heal_bonus.h"
#include "progression/magnet_bonus.h"
#include "progression/run_world.h"
#include "progression/upgrade_card_ui.h"
#include "progression/upgrade_grid_point.h"
#include "progression/upgrade_system.h"
#include "services/camera_config.h"
#include "services/camera_controller.h"
#include "stats/magnet_module.h"

namespace dg::test {
namespace {

namespace fs = std::filesystem;

// A load failure is reported here with the loader's message, and an empty table is returned so
// that the constructor can finish. The test is marked failed but still runs on.
UnitLevelTable ShippedUnits() {
    auto table = LoadUnitLevelTable(fs::path(DRIFTGRID_ASSET_DIR) / "units.json");
    EXPECT_TRUE(table) << table.Error().Message();
    return table ? std::move(table.Value()) : UnitLevelTable{};
}

// The run of RunWorld with the shipped templates, unit rows and kit, a camera rig looking
// down at the craft the way the game's does, and the progression built on top.
struct ProgressionWorld : RunWorld {
    ProgressionWorld()
        : units(ShippedUnits()),
          weapons(balance, units),
          modules(&units),
          prefabs(balance, weapons, modules) {
        // The lookup turns each card's template name into a pointer to a template held by
        // `prefabs`, so `prefabs` has to be built before the cards are read.
        auto loaded = LoadUpgradeCards(fs::path(DRIFTGRID_ASSET_DIR) / "upgrade_kit.json",
                                       prefabs.ModuleLookup());
        EXPECT_TRUE(loaded) << loaded.Error().Message();
        if (loaded) cards = std::move(loaded.Value());

        GameObject& rig = scene().CreateObject("CameraRig");
        // The rig stays switched off while its distance, camera and target are filled in, so its
        // components come to life with their fields already set.
        rig.SetActive(false);
        config = &rig.AddComponent<CameraConfig>();
        config->distance = 22.0f;
        GameObject& eye = scene().CreateObject("MainCamera", &rig.transform());
        eye.transform().SetLocalRotation(Quaternion::Euler(60.0f, 0.0f, 0.0f));
        camera = &eye.AddComponent<Camera>();
        auto& controller = rig.AddComponent<CameraController>();
        controller.cam = &eye.transform();
        controller.followingTarget = &main->transform();
        rig.SetActive(true);
        ui->controlPanel = &scene().CreateObject("ControlPanel");
        // The craft on its team's layer, as the identity system keeps it in the game.
        main->gameObject().SetLayer(GameLayers::TEAM_A);

        // The cards and templates are passed by address: the progression works on this world's own
        // members, which is why tests can compare its results with &Card(...).
        progression = BuildProgression(scene(), {main, &cards, &prefabs, camera, currency, ui});
        upgrades = progression.upgrades;
        Frame();
    }

    // Returns the kit's own element, not a copy, so that its address can be compared with the
    // pointers in Restricted().
    const UpgradeData& Card(std::string_view kind) const {
        const UpgradeData* card = cards.kit.GetUpgradeByType(kind);
        EXPECT_NE(card, nullptr) << kind;
        return *card;
    }

    // A module of that kind from the shipped templates, joined to the craft.
    BaseModule& Join(std::string_view kind, Vector3 at = {0, 0, 12}) {
        // `at` is where the module starts, not where it ends up: joining moves it to the craft.
        // Two modules joined from the same `at` therefore stand in different places afterwards.
        GameObject& go = scene().Instantiate(*prefabs.FindModule(kind), at);
        BaseModule& module = *go.GetComponent<BaseModule>();
        module.SetState(BaseModule::ModuleState::Free);
        Attach(module);
        go.SetLayer(GameLayers::TEAM_A);
        return module;
    }
    UpgradeUnit& UnitOf(BaseModule& module) { return *module.GetComponent<UpgradeUnit>(); }

    // Opens a choice and picks `card` on it, as a tap on its slot would.
    void Choose(const UpgradeData& card) {
        // Calls UpgradeSelected directly, so the panel's buttons are not exercised here. The frame
        // in between is needed because LevelUp alone does not open the choice. A failed ASSERT
        // leaves just this helper, and the calling test goes on.
        upgrades->LevelUp(1);
        Frame();
        ASSERT_TRUE(upgrades->InUpgrading());
        upgrades->UpgradeSelected(card);
    }

    std::vector<UpgradeCardUI*> ShownCards() const {
        std::vector<UpgradeCardUI*> out;
        // The entries are weak references that turn false once their object is gone, hence the
        // check before the slot is read.
        for (const Ref<UpgradeCardUI>& card : ui->upgradePanels)
            if (card && card->gameObject().ActiveSelf()) out.push_back(card.get());
        return out;
    }
    std::vector<UpgradeGridPoint*> ShownGridPoints() {
        return scene().FindObjectsOfType<UpgradeGridPoint>();  // active ones only
    }

    void Tap(Vector3 world) {
        // Projects through the tilted camera, so a tap works for a point at any height as long as
        // the camera has it in view and nothing stands in front.
        const Vector3 s = camera->WorldToScreenPoint(world);
        engine.input().SetPointer(true, {s.x, s.y});
        Frame();
        engine.input().SetPointer(false, {s.x, s.y});
    }
    // Lets the one-second showing run out.
    void FinishShowing() { Frames(80); }

    // Members are constructed in the order they are declared, whatever the initialiser list says.
    // The weapon templates take the balance and the units, the module templates take the units,
    // and `prefabs` takes all of these, so keep this order when adding or moving a member.
    Balance balance = ShippedBalance();
    UnitLevelTable units;
    WeaponPrefabs weapons;
    ModulePrefabs modules;
    ProgressionPrefabs prefabs;
    UpgradeCards cards;
    CameraConfig* config = nullptr;
    Camera* camera = nullptr;
    Progression progression;
    UpgradeSystem* upgrades = nullptr;
};

// --- the kit -------------------------------------------------------------------------------

TEST(UpgradeChoiceKit, TheShippedKitHasACardForEveryKindMatchingItsUnits) {
    ProgressionWorld w;
    const UpgradeKit& kit = w.cards.kit;
    EXPECT_EQ(kit.healData.name, "Heal");
    EXPECT_EQ(kit.healData.raftTemplate, nullptr);
    // TitleOf falls back to the identifier when a card has no title, so a result other than "Heal"
    // proves that the shipped file gives one.
    EXPECT_FALSE(w.cards.TitleOf("Heal") == "Heal");

    // The order matters: the uniqueness check below goes by position. The first six kinds, up to
    // "Aircraft" at index 5, may be on the craft several times, and from "Guard" at index 6 on the
    // cards are unique. Put a new kind on the proper side and move the 6 if the first group grows.
    const std::vector<std::string> kinds = {
        "ForwardTurret", "Rocket", "Stormtrooper", "Tank",   "FlameThrower",
        "Aircraft",      "Guard",  "ForceField",   "Damage", "Health",
        "Experience",    "Magnet", "Thruster"};
    ASSERT_EQ(kit.upgradeData.size(), kinds.size());
    for (const std::string& kind : kinds) {
        SCOPED_TRACE(kind);
        const UpgradeData& card = w.Card(kind);
        ASSERT_NE(card.raftTemplate, nullptr);
        EXPECT_FALSE(card.description.empty());
        EXPECT_FALSE(card.picture.empty());
        EXPECT_TRUE(w.cards.titles.count(kind));  // a name a player reads
        // The placed module's unit is of the card's kind and has its levels from the rows.
        GameObject& made = w.scene().Instantiate(*card.raftTemplate, Vector3{40, 0, 40});
        const UpgradeUnit* unit = made.GetComponent<UpgradeUnit>();
        ASSERT_NE(unit, nullptr);
        EXPECT_EQ(unit->UpgradeType(), kind);
        ASSERT_NE(w.units.Find(kind), nullptr);
        // Levels count from 0, so n rows give a top level of n - 1. At least two rows are needed
        // for a unit to be raised at all.
        EXPECT_EQ(unit->GetMaxLevel(), static_cast<int>(w.units.Find(kind)->size()));
        EXPECT_GT(unit->GetMaxLevel(), 1);
        // Boosters, the guards and the field count once per craft: their cards are unique.
        const bool once = &kind - kinds.data() >= 6;
        EXPECT_EQ(card.onlyUpgrade, once);
        // Removed at the end of each round, so that the instances do not pile up on the same spot.
        w.scene().Destroy(&made);
    }
}

TEST(UpgradeChoiceKit, ABadCardIsReportedWithItsField) {
    ProgressionWorld w;
    const struct {
        const char* card;
        const char* field;
        const char* problem;
    } cases[] = {
        {R"({"name": "Tank", "template": "Boat"})", "cards[1].template", "unknown template 'Boat'"},
        {R"({"name": "Tank"})", "cards[1].template", ""},
        {R"({"name": "Tank", "template": "Tank", "titel": "Tank"})", "cards[1].titel",
         "unknown field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.card);
        // A valid card stands before the faulty one, so the error must name index 1. A reader that
        // reported the first card, or the list as a whole, would fail here.
        const std::string text = std::string(R"({"heal": {"name": "Heal", "title": "Repair"},
            "cards": [{"name": "Rocket", "template": "Rocket", "title": "Rockets"}, )") +
                                 c.card + "]}";
        auto kit = ParseAsset(text, "upgrade_kit.json", [&](const AssetReader& r) {
            return ReadUpgradeCards(r, w.prefabs.ModuleLookup());
        });
        ASSERT_FALSE(kit);
        // The caller's file name has to reach the error unchanged, as it and the field path are
        // what lead an author to the faulty line.
        EXPECT_EQ(kit.Error().file, "upgrade_kit.json");
        EXPECT_EQ(kit.Error().field, c.field);
        EXPECT_NE(kit.Error().problem.find(c.problem), std::string::npos) << kit.Error().Message();
    }
    // No cards: every level would offer only the heal.
    auto none = ParseAsset(
        R"({"heal": {"name": "Heal"}, "cards": []})", "upgrade_kit.json",
        [&](const AssetReader& r) { return ReadUpgradeCards(r, w.prefabs.ModuleLookup()); });
    ASSERT_FALSE(none);
    EXPECT_EQ(none.Error().Message(), "upgrade_kit.json: field 'cards': needs at least one card");
    auto good = ParseAsset(
        R"({"heal": {"name": "Heal"}, "cards": [{"name": "Rocket", "template": "Rocket"}]})",
        "upgrade_kit.json",
        [&](const AssetReader& r) { return ReadUpgradeCards(r, w.prefabs.ModuleLookup()); });
    ASSERT_TRUE(good) << good.Error().Message();
    // The card refers to the very template the lookup returned, not to a copy of it.
    EXPECT_EQ(good.Value().kit.upgradeData[0].raftTemplate, w.prefabs.FindModule("Rocket"));
    EXPECT_EQ(good.Value().TitleOf("Rocket"), "Rocket");  // no title: the identifier
}

// --- fitting the craft ---------------------------------------------------------------------

TEST(UpgradeChoiceFit, EveryJoiningModuleGetsItsCellsAndATappableMarkerOnce) {
    ProgressionWorld w;
    // Counts direct children, hidden ones included. Cells belonging to another module are not
    // counted, so adding them twice to one module shows up as 8 instead of 4.
    const auto ownPoints = [](const Transform& t) {
        int n = 0;
        for (const Transform* c : t.Children())
            n += c->gameObject().GetComponent<UpgradeGridPoint>() ? 1 : 0;
        return n;
    };
    // The core's cells hang under its "Body" child and not under the root, unlike those of a
    // joined module, which are direct children of the module itself.
    EXPECT_EQ(ownPoints(*w.main->transform().Find("Body")), 4);  // the core's cells
    EXPECT_EQ(w.upgrades->GridPointCount(), 4u);

    for (const char* kind : {"Tank", "Magnet"}) {  // a gun's own marker, a booster with none
        SCOPED_TRACE(kind);
        BaseModule& module = w.Join(kind);
        EXPECT_EQ(ownPoints(module.transform()), 4);
        const UpgradeUnit& unit = w.UnitOf(module);
        // Joining alone has to provide the marker: Join makes no call to FitModule, so the fitting
        // must have followed from the module being attached.
        ASSERT_TRUE(unit.levelUpObject);
        EXPECT_NE(unit.levelUpObject->GetComponent<UpgradeLevelUpPoint>(), nullptr);
        // Markers share the layer of the grid points, and a choice for a non-unique card accepts a
        // tap on either of them.
        EXPECT_EQ(unit.levelUpObject->Layer(), GameLayers::GRID_POINT);
        EXPECT_FALSE(unit.levelUpObject->ActiveSelf());
        EXPECT_TRUE(unit.levelText);
        // Fitting must be repeatable, since a module may pass through it more than once. A second
        // set of cells would offer the same places twice.
        w.prefabs.FitModule(w.scene(), module);  // again: nothing added
        EXPECT_EQ(ownPoints(module.transform()), 4);
    }
    // Four cells of the core and four for each of the two modules. Hidden cells count here, while
    // ShownGridPoints below sees active ones.
    EXPECT_EQ(w.upgrades->GridPointCount(), 12u);
    EXPECT_TRUE(w.ShownGridPoints().empty());  // hidden until a card waits for its place
}

TEST(UpgradeChoiceFit, TheInterfacesCardSlotsBecomeCardsThatAnswerATap) {
    RunWorld w;
    const Interface built = BuildInterface(w.scene());
    UpgradeCards cards;
    // The template may be null because this test stops at the pick and places nothing.
    cards.kit.upgradeData.push_back({false, "Tank", "Big gun.", nullptr, "tank"});
    cards.titles["Tank"] = "Heavy Tank";
    const std::vector<UpgradeCardUI*> slots = AddUpgradeCards(w.scene(), built.ui, &cards);
    ASSERT_EQ(slots.size(), 3u);
    ASSERT_EQ(built.ui.upgradePanels.size(), 3u);
    for (UpgradeCardUI* slot : slots) {
        EXPECT_TRUE(slot->nameText && slot->descriptionText && slot->upgradeImage &&
                    slot->upgradeText);
    }
    // The second call has to return the same components in the same order. New ones would leave
    // two card components on a slot.
    EXPECT_EQ(AddUpgradeCards(w.scene(), built.ui, &cards), slots);  // once is enough

    std::vector<std::string> picked;
    // There is no upgrade system in this world to open the panel, so it is switched on by hand.
    built.ui.upgradePanel->SetActive(true);
    const UpgradeData* one[] = {&cards.kit.upgradeData[0]};
    // Runs parallel to `one`: entry i says whether the craft already has a unit of card i's kind,
    // and that decides whether the slot shows its upgrade label.
    const bool has[] = {true};
    UpgradeCardUI::LayOut(slots, one, has, [&](const UpgradeData& d) { picked.push_back(d.name); });
    w.Frame();
    EXPECT_EQ(slots[0]->nameText->text, "Heavy Tank");
    EXPECT_TRUE(slots[0]->upgradeText->ActiveSelf());
    EXPECT_FALSE(slots[1]->gameObject().ActiveSelf());
    slots[0]->GetComponent<Button>()->Click();
    // The callback receives the card itself, so the identifier "Tank" arrives here although the
    // player read "Heavy Tank".
    EXPECT_EQ(picked, (std::vector<std::string>{"Tank"}));
}

// --- choosing ------------------------------------------------------------------------------

TEST(UpgradeChoiceRoom, APickPushesMobsNearAnyUnitAwayFromTheCraft) {
    ProgressionWorld w;
    const Vector3 a = w.Join("Tank", {12, 0, 0}).transform().Position();
    const Vector3 b = w.Join("Rocket", {12, 0, 0}).transform().Position();  // beyond the tank
    const Vector3 core = w.main->transform().Position();

    // Next to one unit only (a little above the water); next to the first unit and, once
    // pushed, still next to the second; out of reach.
    const Vector3 nearOne = a + Vector3{-1.5f, 0.5f, -1.5f};
    // About 1.80 from the tank, on its outer side, so the tank's push carries this mob toward the
    // rocket and not away from it.
    const Vector3 nearBoth = a + Vector3{1.0f, 0, 1.5f};
    const Vector3 outside = core + Vector3{0, 0, 30};
    MobHandler& one = w.Mob(nearOne);
    MobHandler& both = w.Mob(nearBoth);
    MobHandler& far = w.Mob(outside);
    // These checks guard the set-up. If the modules changed size or joined elsewhere, the mobs
    // might no longer be near the units they are meant for, and the expectations below would test
    // something else.
    ASSERT_GT((b - nearOne).Magnitude(), 3.0f);
    ASSERT_LT((a - nearBoth).Magnitude(), 3.0f);

    w.Choose(w.cards.kit.healData);  // the heal card clears room too
    // 2.5 along the direction from the craft, in the horizontal plane.
    const auto pushed = [&](Vector3 from) {
        const Vector3 v = core - from;
        // The direction is normalised with its height included and y is dropped afterwards. A mob
        // at another height than the core therefore moves slightly less than 2.5 across the water.
        const Vector3 d = v / v.Magnitude();
        return from + Vector3{-2.5f * d.x, 0, -2.5f * d.z};
    };
    EXPECT_NEAR((one.transform().Position() - pushed(nearOne)).Magnitude(), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(one.transform().Position().y, nearOne.y);
    // Once per unit in reach, each unit looking when its turn comes.
    ASSERT_LT((b - pushed(nearBoth)).Magnitude(), 3.0f);
    EXPECT_NEAR((both.transform().Position() - pushed(pushed(nearBoth))).Magnitude(), 0.0f, 1e-4f);
    EXPECT_EQ(far.transform().Position(), outside);
    EXPECT_FALSE(GameConfig::Pause(w.engine));  // heal: straight back to the run
}

// A non-unique card while the craft has units of its kind: both ways are open.
TEST(UpgradeChoiceNonUnique, ATapEitherRaisesTheTappedUnitOrPlacesANewModule) {
    for (const bool tapMarker : {true, false}) {
        SCOPED_TRACE(tapMarker ? "marker" : "grid point");
        ProgressionWorld w;
        BaseModule& maxed = w.Join("Tank");
        BaseModule& fresh = w.Join("Tank");
        UpgradeUnit& top = w.UnitOf(maxed);
        UpgradeUnit& low = w.UnitOf(fresh);
        // From level 0 to the last level, so one tank can rise no further while the other still
        // can. The card must then tell two units of the same kind apart.
        top.Upgrade(top.GetMaxLevel() - 1);
        const size_t modulesBefore = w.main->Modules().size();

        w.Choose(w.Card("Tank"));
        EXPECT_FALSE(top.levelUpObject->ActiveSelf());  // at its last level: no marker
        ASSERT_TRUE(low.levelUpObject->ActiveSelf());
        // The text reads "Level 1" while Level() is still 0.
        EXPECT_EQ(low.levelText->text, "Level 1");
        // Collected before the tap, because the tap hides the cells and an active-only search
        // would come back empty.
        const std::vector<UpgradeGridPoint*> free = w.ShownGridPoints();
        ASSERT_FALSE(free.empty());
        // Cells overlap with joined modules, so this compares each cell shown with each module on
        // the craft. A cell closer than 0.5 to a module's centre would let a new part be placed
        // inside it.
        for (UpgradeGridPoint* point : free) {  // only cells nobody holds
            for (const ShipModule& m : w.main->Modules())
                EXPECT_GT((m.module.get()->transform().Position() - point->transform().Position())
                              .Magnitude(),
                          0.5f);
        }
        w.Frames(10);
        EXPECT_TRUE(w.upgrades->InUpgrading());  // waiting for the tap

        w.Tap(tapMarker ? low.levelUpObject->transform().Position()
                        : free.front()->transform().Position());
        // Whichever was tapped, both offers close together, so one card cannot be used twice.
        EXPECT_FALSE(low.levelUpObject->ActiveSelf());
        EXPECT_TRUE(w.ShownGridPoints().empty());
        EXPECT_TRUE(GameConfig::Pause(w.engine));  // the camera shows the result first
        w.FinishShowing();
        EXPECT_FALSE(GameConfig::Pause(w.engine));
        EXPECT_FALSE(w.upgrades->InUpgrading());
        // Exactly one of two things happens: the marker raises the unit from 0 to 1 and leaves the
        // module count alone, or the cell adds one module and leaves the unit at 0.
        EXPECT_EQ(low.Level(), tapMarker ? 1 : 0);
        EXPECT_EQ(top.Level(), top.GetMaxLevel() - 1);
        EXPECT_EQ(w.main->Modules().size(), modulesBefore + (tapMarker ? 0 : 1));
        EXPECT_TRUE(w.upgrades->Restricted().empty());  // not unique: never withdrawn
    }
}

TEST(UpgradeChoiceUnits, OnlyUnitsThatCanRiseAreListedAndUniqueOnesWithdrawAtTheTop) {
    ProgressionWorld w;
    BaseModule& gun = w.Join("ForwardTurret");
    BaseModule& magnet = w.Join("Magnet");
    UpgradeUnit& magnetUnit = w.UnitOf(magnet);
    // The order is checked as well: units are listed in the order in which they joined.
    EXPECT_EQ(w.upgrades->GetUpgradeUnits(),
              (std::vector<UpgradeUnit*>{&w.UnitOf(gun), &magnetUnit}));

    // Raised outside the card flow (the luck wheel's way): no pause, no panel.
    while (magnetUnit.HasUpgrades())
        w.upgrades->UpgradeUnit(magnetUnit);
    EXPECT_FALSE(GameConfig::Pause(w.engine));
    EXPECT_FALSE(w.ui->upgradePanel->ActiveSelf());
    EXPECT_EQ(w.upgrades->GetUpgradeUnits(), (std::vector<UpgradeUnit*>{&w.UnitOf(gun)}));
    EXPECT_EQ(w.upgrades->Restricted(), (std::vector<const UpgradeData*>{&w.Card("Magnet")}));
    // Raising the magnet must also reach the craft's own collecting range, not just the module's
    // figure.
    EXPECT_FLOAT_EQ(w.collect->Range(), magnet.GetComponent<MagnetModule>()->Range());
}

TEST(UpgradeChoiceUnits, StartRestrictionsHoldExactlyTheStartUnitsCard) {
    ProgressionWorld w;
    BaseModule& damage = w.Join("Damage");
    BaseModule& gun = w.Join("Rocket");
    UpgradeUnit& damageUnit = w.UnitOf(damage);
    while (damageUnit.HasUpgrades())
        w.upgrades->UpgradeUnit(damageUnit);
    // Damage is withdrawn to begin with and appears in none of the expected lists below.
    // SetStartRestrictions must replace the list, not add to it.
    ASSERT_EQ(w.upgrades->Restricted().size(), 1u);

    // The Rocket card is not unique, yet it is withdrawn as well: a start restriction goes by the
    // unit's kind and ignores whether the card is unique.
    const struct {
        const char* type;
        std::vector<const UpgradeData*> restricted;
    } cases[] = {
        {"Magnet", {&w.Card("Magnet")}},
        {"Rocket", {&w.Card("Rocket")}},
        {"Anchor", {}},  // a kind without a card: nothing is withdrawn
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        UpgradeUnit& unit = w.UnitOf(gun);
        // The gun stands in for a start unit of each kind. Its real type is put back before the
        // check, so that each round starts from the same craft.
        const std::string kept = unit.UpgradeType();
        unit.SetUpgradeType(c.type);
        w.upgrades->SetStartRestrictions(unit);
        unit.SetUpgradeType(kept);
        EXPECT_EQ(w.upgrades->Restricted(), c.restricted);
    }
    // What is withdrawn is never drawn: with every card but one withdrawn, that one is offered.
    std::vector<const UpgradeData*> all;
    for (const UpgradeData& card : w.cards.kit.upgradeData)
        if (card.name != "Tank") all.push_back(&card);
    // Twelve of the thirteen cards are withdrawn. The set comes back with one card and is not
    // filled up to the three slots with withdrawn ones or repeats.
    const auto set = w.cards.kit.GetRandomSet(all, w.engine.random());
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0]->name, "Tank");
}

// --- bonuses -------------------------------------------------------------------------------

TEST(CollectionBonusTemplates, EachBonusIsSweptInAndTakesEffectAndTheGeneratorScattersThem) {
    ProgressionWorld w;
    const int coins = w.currency->Coins();
    // Each spot is about 0.71 from the core, close enough to be swept in within the 40 frames
    // below.
    const Vector3 spots[] = {
        {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {-0.5f, 0, -0.5f}};
    const std::vector<const Prefab*> bonuses = w.prefabs.Bonuses();
    ASSERT_EQ(bonuses.size(), 4u);
    for (size_t i = 0; i < bonuses.size(); ++i)
        w.scene().Instantiate(*bonuses[i], spots[i]);
    w.Frames(40);
    EXPECT_EQ(w.collected.size(), 4u);
    // The four bonuses together are worth 15 coins. The bomb, heal and magnet are recognised by
    // their popups instead.
    EXPECT_EQ(w.currency->Coins(), coins + 15);
    const std::vector<std::string> popups = w.Popups();
    for (const char* message : {BombBonus::MESSAGE, HealBonus::MESSAGE, MagnetBonus::MESSAGE})
        EXPECT_NE(std::find(popups.begin(), popups.end(), message), popups.end()) << message;

    BonusGenerator& generator = *w.progression.bonuses;
    EXPECT_EQ(generator.bonuses, bonuses);
    generator.StartGenerating();
    // Waits for the timer plus its full variation, turned into frames at 60 a second, with two
    // frames to spare. A sum of 10 seconds would make 602 frames.
    w.Frames(static_cast<int>((generator.creationTimer + generator.deltaTimer) * 60) + 2);
    std::vector<WorldObject*> lying = w.scene().FindObjectsOfType<WorldObject>();
    // Other world objects, such as craft parts, may be active too, so those that cannot be
    // collected are dropped before looking for a bonus.
    std::erase_if(lying, [](WorldObject* o) { return !o->collectable; });
    ASSERT_FALSE(lying.empty());
    const Vector3 at = lying.front()->transform().Position();
    // A generated bonus lies on a circle of radius creationRange around the craft, not somewhere
    // inside it.
    EXPECT_NEAR((at - w.main->transform().Position()).Magnitude(), generator.creationRange, 1e-3f);
}

// --- a whole choice ------------------------------------------------------------------------

TEST(UpgradeChoiceScenario, OrbsRaiseALevelThePausedPanelOffersCardsAndATapPlacesTheModule) {
    ProgressionWorld w;
    BaseModule& gun = w.Join("ForwardTurret");
    const size_t before = w.main->Modules().size();
    ASSERT_EQ(w.ui->upgradePanels.size(), 3u);

    // The level needs 3 and each orb brings 2, so one orb is not enough. Both must be collected,
    // giving 4, before the choice may open.
    w.experience->SetExperienceForLevel(3);
    w.Orb({0.6f, 0, 0.4f}, 2);
    w.Orb({-0.4f, 0, -0.6f}, 2);
    w.Frames(40);  // swept in: a level, and the choice opens
    EXPECT_EQ(w.experience->Level(), 1);
    ASSERT_TRUE(w.upgrades->InUpgrading());
    EXPECT_TRUE(GameConfig::Pause(w.engine));
    EXPECT_TRUE(w.ui->upgradePanel->ActiveSelf());

    const std::vector<UpgradeCardUI*> shown = w.ShownCards();
    ASSERT_EQ(shown.size(), 3u);
    const float xs[] = {-305, 0, 305};
    // The drawn cards are not fixed, so each slot is checked against the card it holds and not
    // against a list of names.
    for (size_t i = 0; i < shown.size(); ++i) {
        const UpgradeCardUI& card = *shown[i];
        ASSERT_NE(card.Data(), nullptr);
        EXPECT_FLOAT_EQ(card.GetComponent<RectTransform>()->anchoredPosition.x, xs[i]);
        EXPECT_EQ(card.nameText->text, w.cards.TitleOf(card.Data()->name));
        EXPECT_EQ(card.descriptionText->text, card.Data()->description);
        EXPECT_EQ(card.upgradeImage->sprite, card.Data()->picture);
        // The craft holds a single gun, a ForwardTurret, so the upgrade label belongs on that card
        // and on no other.
        EXPECT_EQ(card.upgradeText->ActiveSelf(), card.Data()->name == "ForwardTurret");
    }
    w.Frames(20);
    EXPECT_TRUE(GameConfig::Pause(w.engine));  // the run waits for the choice

    // The first card's slot is tapped; the craft has no unique unit, so every card places.
    const UpgradeData& picked = *shown[0]->Data();
    shown[0]->GetComponent<Button>()->Click();
    EXPECT_FALSE(w.ui->upgradePanel->ActiveSelf());
    const std::vector<UpgradeGridPoint*> free = w.ShownGridPoints();
    ASSERT_FALSE(free.empty());
    // The gun's marker is offered along with the free cells just when the drawn card is of the
    // gun's own kind.
    EXPECT_EQ(gun.GetComponent<UpgradeUnit>()->levelUpObject->ActiveSelf(),
              picked.name == "ForwardTurret");

    // Kept as a value, since the point is hidden once tapped and the placed module is compared
    // with this position later.
    const Vector3 cell = free.back()->transform().Position();
    w.Tap(cell);
    BaseModule* placed = nullptr;
    // The gun was the one upgrade unit on the craft, so any other found now came from the tap.
    for (UpgradeUnit* unit : w.scene().FindObjectsOfType<UpgradeUnit>())
        if (unit->GetComponent<BaseModule>() != &gun) placed = unit->GetComponent<BaseModule>();
    ASSERT_NE(placed, nullptr);
    EXPECT_EQ(placed->GetComponent<UpgradeUnit>()->UpgradeType(), picked.name);
    w.Frames(30);
    EXPECT_TRUE(GameConfig::Pause(w.engine));  // still showing it
    EXPECT_EQ(placed->State(), BaseModule::ModuleState::Connected);
    EXPECT_EQ(w.main->Modules().size(), before + 1);
    w.FinishShowing();
    // Compared after the showing, when the joining has settled, with a tenth of a unit allowed for
    // the small shift it leaves.
    EXPECT_NEAR((placed->transform().Position() - cell).Magnitude(), 0.0f, 0.1f);
    EXPECT_FALSE(GameConfig::Pause(w.engine));
    // The run resumes as a whole: with the pause gone, the camera must be back in its normal mode
    // and the controls visible again.
    EXPECT_TRUE(w.config->IsNormalMode());
    EXPECT_TRUE(w.ui->controlPanel->ActiveSelf());
    EXPECT_TRUE(w.upgrades->HasUnit(picked.name));
    EXPECT_EQ(w.upgrades->GridPointCount(), 12u);  // the new module's cells joined the list
}

}  // namespace
}  // namespace dg::test
