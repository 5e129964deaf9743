// Border pieces, the health bar and explosion of a module, the grow-in and the craft's buzz.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "content/module_prefabs.h"
#include "craft_fixture.h"
#include "platform/render/particle_effect.h"
#include "platform/scene/prefab.h"
#include "platform/services/vibration.h"
#include "scenery/explosion_pool.h"
#include "scenery/module_status_tracker.h"
#include "ship/module_border.h"
#include "ship/module_border_system.h"
#include "ship/saved_main_module.h"
#include "ship/ship_vibration.h"
#include "ship/spawn_animation.h"

namespace dg::test {
namespace {

using State = BaseModule::ModuleState;

// Which edges of a module show their piece, by the piece's outward direction.
std::string ShownEdges(const BaseModule& module) {
    // The map sorts its keys, and '+' comes before '-', so the result has the fixed order +x, +z,
    // -x, -z whatever order the pieces are found in. Every name is followed by a space, the last
    // one too.
    std::map<std::string, bool> shown;
    for (ModuleBorder* b : module.gameObject().GetComponentsInChildren<ModuleBorder>(true)) {
        // A piece counts for a direction once it lies more than half a unit out from the module's
        // centre. What matches none of the three tests is taken as -z.
        const Vector3 out = b->transform().Position() - module.transform().Position();
        const std::string name = out.x > 0.5f    ? "+x"
                                 : out.x < -0.5f ? "-x"
                                 : out.z > 0.5f  ? "+z"
                                                 : "-z";
        shown[name] = b->gameObject().ActiveSelf();
    }
    std::string edges;
    for (const auto& [name, on] : shown) {
        if (on) edges += name + " ";
    }
    return edges;
}

struct ModuleFeedbackTest : ::testing::Test {
    CraftWorld world;
    Prefab explosion{"Explosion", [](Scene& scene) -> GameObject& {
                         GameObject& go = scene.CreateObject("Explosion");
                         go.AddComponent<ParticleEffect>().duration = 0.3f;
                         go.AddComponent<ExplosionParticle>();
                         return go;
                     }};

    // A core with its feedback, a border system on every layer, and pre-placed modules.
    MainModule& Craft(std::vector<Vector3> cells, std::vector<CargoModule*>* out = nullptr) {
        Scene& s = world.scene();
        s.BeginBuild();
        MainModule& main = ModuleBuilder::BuildCraft(s, "Craft", {});
        ModulePrefabs::AddFeedback(s, main.gameObject());
        // Added only when there are modules to adopt; a craft built from an empty list starts as a
        // bare core.
        if (!cells.empty()) main.gameObject().AddComponent<SavedMainModule>();
        for (Vector3 c : cells) {
            CargoModule& m = world.Cell(int(c.x), 0, int(c.z), DefaultSides(), main.body);
            m.transform().SetParent(main.transform().Find("Body"), false);
            ModulePrefabs::AddFeedback(s, m.gameObject());
            m.GetComponent<BoxCollider>()->SetEnabled(true);  // as the craft recipe does
            if (out) out->push_back(&m);
        }
        main.gameObject().AddComponent<ModuleBorderSystem>().mask = ~0;
        main.gameObject().AddComponent<ShipVibration>();
        s.EndBuild();
        s.FlushStarts();
        return main;
    }
    CargoModule& FreeModule(Vector3 at) {
        Scene& s = world.scene();
        s.BeginBuild();
        CargoModule& m = world.Module(at);
        ModulePrefabs::AddFeedback(s, m.gameObject());
        s.EndBuild();
        s.FlushStarts();
        m.SetState(State::Free);
        return m;
    }
    ExplosionPool& Pool(int count) {
        GameObject& go = world.scene().CreateObject("Pools");
        // The object is inactive while count and templ are filled in, so the pool has both values
        // when it is switched on. templ points at the fixture's prefab, which must live as long as
        // the pool uses it.
        go.SetActive(false);
        auto& pool = go.AddComponent<ExplosionPool>();
        pool.count = count;
        pool.templ = &explosion;
        go.SetActive(true);
        world.scene().FlushStarts();
        return pool;
    }
    // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame, so a
    // product a hair below a whole number does not lose one: 2.9 s gives 174 frames, not 173.
    void Seconds(float s) { world.Frames(static_cast<int>(s * 60.0f + 0.5f)); }
};

// Two modules that touch hide the pieces on both sides of the shared edge: the core loses +x and
// the module at (2,0,0) loses -x. A module that only touches at a corner, as the new top one does
// with the right one, hides nothing there.
TEST_F(ModuleFeedbackTest, BordersShowExactlyOnTheEdgesWithoutANeighbour) {
    std::vector<CargoModule*> m;
    MainModule& main = Craft({{2, 0, 0}}, &m);
    Seconds(0.2f);
    EXPECT_EQ(ShownEdges(main), "+z -x -z ");
    EXPECT_EQ(ShownEdges(*m[0]), "+x +z -z ");

    // A module glides onto the core's top; its shared edge goes once it has arrived.
    CargoModule& top = FreeModule({0, 0, 5});
    main.ConnectModule(top, &main);
    Seconds(1.5f);
    ASSERT_EQ(top.State(), State::Connected);
    EXPECT_EQ(ShownEdges(main), "-x -z ");
    EXPECT_EQ(ShownEdges(top), "+x +z -x ");

    // Losing the right module brings the core's right edge back about 100 ms later.
    m[0]->DecreaseHealth(100000);
    // One frame after the loss the core's edge is still hidden, which shows that the refresh is
    // delayed; the 0.15 s below then covers the delay of about 100 ms.
    world.Frame();
    EXPECT_EQ(ShownEdges(main), "-x -z ");
    Seconds(0.15f);
    EXPECT_EQ(ShownEdges(main), "+x -x -z ");
    EXPECT_EQ(ShownEdges(top), "+x +z -x ");
}

// Drifting off does not refresh the borders, so the outer module keeps its -x piece hidden from
// the neighbour it lost. Attaching must therefore switch pieces on as well as off: on the core's
// top, -x has to come back while -z, now shared with the core, goes.
TEST_F(ModuleFeedbackTest, AModuleTakenAboardAgainShowsTheEdgesItsOldNeighboursHid) {
    std::vector<CargoModule*> m;
    MainModule& main = Craft({{2, 0, 0}, {4, 0, 0}}, &m);
    Seconds(0.2f);
    CargoModule& outer = *m[1];
    EXPECT_EQ(ShownEdges(outer), "+x +z -z ");
    m[0]->DecreaseHealth(100000);  // the outer module is cut off and drifts
    Seconds(0.3f);
    ASSERT_EQ(outer.State(), State::Free);
    EXPECT_EQ(ShownEdges(outer), "+x +z -z ");  // left as it was

    // The module has drifted since its release, so it is put at a known spot from which the core's
    // top side is the nearest.
    outer.transform().SetPosition({0, 0, 5});
    main.ConnectModule(outer, &main);  // now on the core's top: nothing on its left
    Seconds(1.5f);
    ASSERT_EQ(outer.State(), State::Connected);
    EXPECT_EQ(ShownEdges(outer), "+x +z -x ");
}

TEST_F(ModuleFeedbackTest, HealthBarShowsAfterEachHitItSurvivesForThreeSeconds) {
    std::vector<CargoModule*> m;
    Craft({{2, 0, 0}}, &m);
    world.Frame();
    auto* tracker = m[0]->GetComponent<ModuleStatusTracker>();
    // Both pointers are asserted before use, because the lines below dereference them.
    ASSERT_TRUE(tracker && tracker->moduleStatusUI);
    GameObject& bar = tracker->moduleStatusUI->gameObject();
    EXPECT_FALSE(bar.ActiveSelf());

    const int full = m[0]->Health();
    m[0]->DecreaseHealth(10);
    EXPECT_TRUE(bar.ActiveSelf());
    EXPECT_FLOAT_EQ(tracker->moduleStatusUI->healthBar->Value(), float(full - 10));
    // The second hit comes at 2.0 s and the next check at 4.9 s. That is past three seconds from
    // the first hit but only 2.9 s after the second, so a bar still showing proves the restart; at
    // 5.1 s the new span is over too.
    Seconds(2.0f);
    m[0]->DecreaseHealth(10);  // restarts the three seconds
    Seconds(2.9f);
    EXPECT_TRUE(bar.ActiveSelf());
    Seconds(0.2f);
    EXPECT_FALSE(bar.ActiveSelf());
}

TEST_F(ModuleFeedbackTest, ALostModuleExplodesFromThePoolAndTheEffectGoesBack) {
    std::vector<CargoModule*> m;
    Craft({{2, 0, 0}, {-2, 0, 0}}, &m);
    // With a pool of one effect, IdleCount tells directly whether it is out (0) or back (1).
    ExplosionPool& pool = Pool(1);
    world.Frame();
    ASSERT_EQ(pool.IdleCount(), 1);
    GameObject& bar = m[0]->GetComponent<ModuleStatusTracker>()->moduleStatusUI->gameObject();

    m[0]->DecreaseHealth(100000);  // no bar for the killing hit
    EXPECT_FALSE(bar.ActiveSelf());
    EXPECT_EQ(pool.IdleCount(), 0);
    // The effect lasts 0.3 s, so half a second covers its end and its return to the pool.
    Seconds(0.5f);
    EXPECT_EQ(pool.IdleCount(), 1);  // the effect ended and returned

    // With the one effect out, the next loss shows nothing and nothing fails.
    m[1]->DecreaseHealth(5);
    ASSERT_TRUE(pool.Pop());
    m[1]->DecreaseHealth(100000);
    EXPECT_EQ(pool.IdleCount(), 0);
    EXPECT_EQ(m[1]->State(), State::Destroyed);
}

TEST_F(ModuleFeedbackTest, TheCraftBuzzesOnAttachAndRelease) {
    MainModule& main = Craft({});
    world.Frame();
    // Drops whatever start-up recorded, so the list below holds just the buzzes of attaching and
    // losing the module.
    world.vibration->calls.clear();
    CargoModule& top = FreeModule({0, 0, 5});
    main.ConnectModule(top, &main);
    Seconds(1.0f);
    top.DecreaseHealth(100000);
    std::vector<int64_t> ms;
    for (const auto& call : world.vibration->calls)
        ms.push_back(call.milliseconds);
    // 70 on attach; the hit's own buzz (50), then 100 as the module comes off.
    EXPECT_EQ(ms, (std::vector<int64_t>{70, 50, 100}));
}

// The three axes get different curves so that a mix-up between them shows. Halfway through, x is
// 0.5, y is 0.5 x 2 = 1 and z stays at its constant 0.5.
TEST(SpawnAnimation, GrowsOnItsCurvesThenRemovesItself) {
    CraftWorld world;
    GameObject& go = world.scene().CreateObject("Spawned");
    auto& grow = go.AddComponent<SpawnAnimation>();
    grow.time = 0.5f;
    grow.xcurve = AnimationCurve::Linear(0, 0, 1, 1);
    grow.ycurve = AnimationCurve::Linear(0, 0, 1, 2);
    grow.zcurve = AnimationCurve::Constant(0, 1, 0.5f);
    world.scene().FlushStarts();
    // The scale starts at zero on all axes, even on z, whose curve already gives 0.5 at the
    // beginning.
    EXPECT_EQ(go.transform().LocalScale(), Vector3::Zero());
    // 15 frames are 0.25 s, half of the 0.5 s run. One frame moves the progress by about 0.033,
    // more than the 0.02 allowed on x, so being off by a single frame would fail.
    world.Frames(15);
    const Vector3 half = go.transform().LocalScale();
    EXPECT_NEAR(half.x, 0.5f, 0.02f);
    EXPECT_NEAR(half.y, 1.0f, 0.04f);
    EXPECT_FLOAT_EQ(half.z, 0.5f);
    // 31 frames make about 0.517 s, just past the end. The scale then becomes one on all axes,
    // although the y curve ends at 2 and the z curve at 0.5.
    world.Frames(16);
    EXPECT_EQ(go.transform().LocalScale(), Vector3::One());
    EXPECT_EQ(go.GetComponent<SpawnAnimation>(), nullptr);
}

}  // namespace
}  // namespace dg::test
