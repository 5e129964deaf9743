#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "../enemies/enemy_scene.h"
#include "content/craft_prefabs.h"
#include "content/module_prefabs.h"
#include "content/pointer_prefabs.h"
#include "interface/nick_panel_ui.h"
#include "interface/pointer.h"
#include "interface/pointer_system.h"
#include "interface/pointer_ui.h"
#include "platform/render/camera.h"
#include "platform/scene/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "services/movement_system.h"
#include "services/trash_collector.h"
#include "ship/main_module.h"

namespace dg {
namespace {

// A camera straight above the player at 40 units, 1080 × 1920 pixels: the view meets the
// water in a rectangle 2·HALF_W wide (x) and 2·HALF_H deep (z) around the player.
constexpr float HEIGHT = 40.0f;
const float HALF_H = HEIGHT * std::tan(30.0f * Mathf::DEG2_RAD);
const float HALF_W = HALF_H * 1080.0f / 1920.0f;

struct Pointers : test::EnemyScene {
    Pointers() {
        GameObject& services = scene().CreateObject("Services");
        services.AddComponent<MovementSystem>();
        services.AddComponent<TrashCollector>();
        GameObject& eye = scene().CreateObject("MainCamera");
        eye.transform().SetPosition({0.0f, HEIGHT, 0.0f});
        eye.transform().SetRotation(Quaternion::Euler(90.0f, 0.0f, 0.0f));
        camera = &eye.AddComponent<Camera>();
        system = &AddPointerSystem(scene(), arrows, *craft, *camera);
        system->margin = system->topMargin = 0.0f;
        scene().FlushStarts();
    }

    MainModule& Bot(Vector3 at, std::vector<PlacedModule> placed, std::vector<std::string> names) {
        MainModule& main = BuildBotCraft(scene(), at, placed);
        MarkCraft(scene(), main, names);
        Frames(2);
        return main;
    }
    PointerUI* ArrowOf(const GameObject& craftObject) {
        for (const PointerInfo& info : system->Pointers()) {
            if (info.pointerObject && &info.pointerObject->gameObject() == &craftObject)
                return info.pointerUI.get();
        }
        return nullptr;
    }
    static std::string PlateOf(const GameObject& craftObject) {
        const Transform* plate = craftObject.transform().Find("NickPanel");
        return plate ? plate->gameObject().GetComponent<Text>()->text : "(none)";
    }

    PointerPrefabs arrows;
    ModulePrefabs modules;
    const Prefab& cargo = modules.Get(ModuleKind::Cargo);
    Camera* camera = nullptr;
    PointerSystem* system = nullptr;
};

// The distance from a screen point to the nearest border of the view, in pixels.
float ToBorder(Vector3 s) {
    return std::min(
        {std::fabs(s.x), std::fabs(s.x - 1080.0f), std::fabs(s.y), std::fabs(s.y - 1920.0f)});
}

TEST_F(Pointers, ArrowShowsExactlyOffScreenWhereTheLineLeavesTheView) {
    struct Case {
        Vector3 craft;
        bool shown;
    };
    const Case cases[] = {
        {{0, 0, 10}, false},
        {{HALF_W - 0.5f, 0, 0}, false},
        {{-(HALF_W - 0.5f), 0, -(HALF_H - 0.5f)}, false},  // inside, by a corner
        {{HALF_W + 0.5f, 0, 0}, true},
        {{0, 0, 40}, true},
        {{0, 0, -50}, true},
        {{-30, 0, 0}, true},
        {{40, 0, 30}, true},                         // leaves by the right side, not the top
        {{2 * HALF_W, 0, 2 * HALF_H}, true},         // through the top-right corner
        {{-3 * HALF_W, 0, -3 * HALF_H}, true},       // through the bottom-left corner
        {{-HALF_W - 0.2f, 0, HALF_H + 0.2f}, true},  // just past the top-left corner
    };
    const auto planes = camera->CalculateFrustumPlanes();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.craft.x << ", " << c.craft.z);
        const PointerPlacement p = PointerSystem::Place(planes, {}, c.craft);
        EXPECT_EQ(p.visible, c.shown);
        if (!c.shown) continue;
        // The arrow sits 85 % of the way to where the line crosses the border.
        const Vector3 border = p.world * (1.0f / PointerSystem::EDGE_FRACTION);
        EXPECT_LT(ToBorder(camera->WorldToScreenPoint(border)), 1.0f);
        EXPECT_NEAR(Vector3::Angle(p.world, c.craft), 0.0f, 0.05f);
        EXPECT_LT(p.world.Magnitude(), c.craft.Magnitude());
    }
}

TEST_F(Pointers, ArrowFollowsItsCraftOutOfTheViewAndPointsAtIt) {
    MainModule& bot = Bot({5, 0, 0}, {}, {"Gull"});
    PointerUI* arrow = ArrowOf(bot.gameObject());
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->gameObject().ActiveSelf());

    bot.transform().SetPosition({30, 0, 0});  // off the right edge
    Frames(1);
    ASSERT_TRUE(arrow->gameObject().ActiveSelf());
    const Vector3 at = arrow->transform().Position();
    const Vector3 expected =
        camera->WorldToScreenPoint(Vector3{HALF_W * PointerSystem::EDGE_FRACTION, 0, 0});
    EXPECT_NEAR(at.x, expected.x, 1.0f);
    EXPECT_NEAR(at.y, 960.0f, 1.0f);
    // The head points right, and sits on the right of the badge.
    EXPECT_NEAR(arrow->arrow->EulerAngles().z, 270.0f, 0.5f);

    bot.transform().SetPosition({0, 0, -60});  // below
    Frames(1);
    EXPECT_NEAR(arrow->arrow->EulerAngles().z, 180.0f, 0.5f);
    EXPECT_NEAR(arrow->transform().Position().x, 540.0f, 1.0f);

    // The badge keeps its margins from the border and from the HUD above, wherever the line
    // leaves.
    system->margin = 90.0f;
    system->topMargin = 400.0f;
    bot.transform().SetPosition({0, 0, -200});
    Frames(1);
    EXPECT_GE(arrow->transform().Position().y, 90.0f);
    bot.transform().SetPosition({30, 0, 200});
    Frames(1);
    EXPECT_LE(arrow->transform().Position().y, 1920.0f - 400.0f);
    EXPECT_LE(arrow->transform().Position().x, 1080.0f - 90.0f);

    bot.transform().SetPosition({1, 0, 1});
    Frames(1);
    EXPECT_FALSE(arrow->gameObject().ActiveSelf());
}

TEST_F(Pointers, CraftsInOneDirectionGetArrowsSideBySide) {
    // Three crafts off the right edge, two of them on the very same spot: their arrows would
    // sit on top of one another.
    MainModule& a = Bot({5, 0, 0}, {}, {"Gull"});
    MainModule& b = Bot({5, 0, 3}, {}, {"Tern"});
    MainModule& c = Bot({5, 0, 6}, {}, {"Skua"});
    a.transform().SetPosition({30, 0, 0});
    b.transform().SetPosition({30, 0, 0.5f});
    c.transform().SetPosition({30, 0, 0.5f});
    Frames(1);
    std::vector<PointerUI*> shown = {ArrowOf(a.gameObject()), ArrowOf(b.gameObject()),
                                     ArrowOf(c.gameObject())};
    for (PointerUI* arrow : shown) {
        ASSERT_NE(arrow, nullptr);
        ASSERT_TRUE(arrow->gameObject().ActiveSelf());
        const Vector3 at = arrow->transform().Position();
        EXPECT_GT(at.x, 540.0f);  // still by the right edge
        EXPECT_LE(at.x, 1080.0f);
        EXPECT_NEAR(arrow->arrow->EulerAngles().z, 270.0f, 2.0f);  // still pointing right
    }
    for (size_t i = 0; i < shown.size(); ++i) {
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Vector3 d = shown[i]->transform().Position() - shown[j]->transform().Position();
            EXPECT_GE(std::hypot(d.x, d.y), system->spacing - 1.0f) << i << " and " << j;
        }
    }

    // Apart again, each goes back to the point of its own line.
    c.transform().SetPosition({-30, 0, 0});
    Frames(1);
    const Vector3 left = ArrowOf(c.gameObject())->transform().Position();
    EXPECT_NEAR(left.x,
                camera->WorldToScreenPoint(Vector3{-HALF_W * PointerSystem::EDGE_FRACTION, 0, 0}).x,
                1.0f);
    EXPECT_NEAR(left.y, 960.0f, 1.0f);
}

TEST_F(Pointers, NoArrowShowsOverAScreenBetweenRuns) {
    GameObject& menu = scene().CreateObject("MenuPanel");
    system->hiddenUnder = {Ref<GameObject>(&menu)};
    MainModule& bot = Bot({0, 0, 60}, {}, {"Gull"});
    PointerUI* arrow = ArrowOf(bot.gameObject());
    ASSERT_NE(arrow, nullptr);
    EXPECT_FALSE(arrow->gameObject().ActiveSelf());  // off screen, but the menu is up

    menu.SetActive(false);  // the run starts
    Frames(1);
    EXPECT_TRUE(arrow->gameObject().ActiveSelf());
}

TEST_F(Pointers, CountFollowsTheCraftsModulesAndTheArrowGoesWithTheCraft) {
    MainModule& bot = Bot({0, 0, 60}, {{&cargo, 1, 0}, {&cargo, -1, 0}}, {"Gull"});
    PointerUI* arrow = ArrowOf(bot.gameObject());
    ASSERT_NE(arrow, nullptr);
    ASSERT_TRUE(arrow->distanceText);
    EXPECT_EQ(arrow->distanceText->text, "3");  // the core and the two it adopted

    bot.Modules()[1].module->DecreaseHealth(100000);
    Frames(1);
    EXPECT_EQ(arrow->distanceText->text, "2");

    PlaceFreeModule(scene(), cargo, bot.transform().Position() + Vector3{0, 0, 4});
    Frames(2);
    BaseModule* drifting = nullptr;
    for (BaseModule* m : scene().FindObjectsOfType<BaseModule>()) {
        if (m->State() == BaseModule::ModuleState::Free) drifting = m;
    }
    ASSERT_NE(drifting, nullptr);
    bot.ConnectModule(*drifting, nullptr);
    EXPECT_EQ(arrow->distanceText->text, "3");
    EXPECT_EQ(bot.GetComponent<Pointer>()->modulesCount, 3);

    // Recoloured white, the badge takes black digits.
    const Pointer& pointer = *bot.GetComponent<Pointer>();
    system->UpdateColor(pointer, Color{0.2f, 0.4f, 0.9f, 1.0f});
    EXPECT_FLOAT_EQ(arrow->main->color.b, 0.9f);
    EXPECT_FLOAT_EQ(arrow->distanceText->color.r, 1.0f);
    system->UpdateColor(pointer, Color::White());
    EXPECT_FLOAT_EQ(arrow->distanceText->color.r, 0.0f);
    EXPECT_FLOAT_EQ(arrow->distanceText->color.a, 1.0f);

    const Ref<PointerUI> gone(arrow);
    bot.DecreaseHealth(100000);
    Frames(1);
    EXPECT_FALSE(gone);
    EXPECT_TRUE(system->Pointers().empty());
}

TEST_F(Pointers, BossGetsTheBossArrowWhileItIsInTheWater) {
    GameObject& boss = scene().Instantiate(*prefabs.FindMob("BossGolem"), {0, 0, 80});
    Frames(1);
    PointerUI* arrow = ArrowOf(boss);
    ASSERT_NE(arrow, nullptr);
    EXPECT_EQ(arrow->gameObject().Name(), "BossPointerArrow");
    EXPECT_FALSE(arrow->distanceText);  // it says BOSS, not a count
    EXPECT_TRUE(arrow->gameObject().ActiveSelf());
    EXPECT_EQ(PlateOf(boss), "BOSS");

    boss.SetActive(false);  // back into its pool
    Frames(1);
    EXPECT_TRUE(system->Pointers().empty());
    boss.SetActive(true);
    Frames(1);
    ASSERT_NE(ArrowOf(boss), nullptr);
    EXPECT_EQ(ArrowOf(boss)->gameObject().Name(), "BossPointerArrow");
}

TEST_F(Pointers, NamePlatesReadAHandleOrPlayerAndANumber) {
    const std::vector<std::string> names = {"SaltyPixel", "KelpKnight"};
    for (int i = 0; i < 6; ++i) {
        MainModule& bot = Bot({static_cast<float>(10 * i), 0, 50}, {}, names);
        EXPECT_NE(std::find(names.begin(), names.end(), PlateOf(bot.gameObject())), names.end());
    }
    for (int i = 0; i < 20; ++i) {
        const std::string plate = PlateOf(Bot({0, 0, -50}, {}, {}).gameObject());
        ASSERT_EQ(plate.rfind("Player", 0), 0u) << plate;
        const int number = std::stoi(plate.substr(6));
        EXPECT_GE(number, 100);
        EXPECT_LE(number, 9998);
    }
}

}  // namespace
}  // namespace dg
