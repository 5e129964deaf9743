/*
 * Checks how components register themselves as services of their scene and how long a registration
 * lasts. Lights registers under its own type in Awake and takes that back in OnDestroy, while
 * Tally offers only the Counter interface and has no teardown of its own. The tests build a World,
 * add components, and run one Tick after a Destroy or LoadScene before they look at the registry
 * again.
 */
#include <gtest/gtest.h>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

class Lights : public Component {
    DG_COMPONENT(Lights)
public:
    void Awake() override { scene().services().Replace(*this); }
    void OnDestroy() override { scene().services().Remove(*this); }
};

// A service that a lower layer asks for by interface.
class Counter {
public:
    virtual int Count() const = 0;

protected:
    // Protected and non-virtual, so nobody can delete a component through a Counter pointer: the
    // interface carries no ownership.
    ~Counter() = default;
};

class Tally : public Component, public Counter {
    DG_COMPONENT(Tally)
public:
    int Count() const override { return 7; }
    void Awake() override { scene().services().Offer<Counter>(*this, *this); }
};

struct World {
    // The scene has to be active as soon as LoadScene returns, without a Tick, because scene()
    // dereferences ActiveScene() straight away.
    World() {
        engine.RegisterScene("Main", nullptr);
        engine.LoadScene("Main");
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Engine engine;
};

TEST(ServiceRegistry, TheLaterReplacesTheEarlierAndADestroyedOneReadsAsNone) {
    World w;
    EXPECT_EQ(w.scene().Service<Lights>(), nullptr);
    Lights& first = w.scene().CreateObject("A").AddComponent<Lights>();
    Lights& second = w.scene().CreateObject("B").AddComponent<Lights>();
    EXPECT_EQ(w.scene().Service<Lights>(), &second);
    w.scene().Destroy(&first.gameObject());  // not the registered one: nothing changes
    w.engine.Tick(0.02f);
    EXPECT_EQ(w.scene().Service<Lights>(), &second);
    w.scene().Destroy(&second.gameObject());
    w.engine.Tick(0.02f);
    EXPECT_EQ(w.scene().Service<Lights>(), nullptr);
}

TEST(ServiceRegistry, AnOfferedInterfaceKeepsTheFirstAndFollowsItsOwnersLife) {
    World w;
    Tally& first = w.scene().CreateObject("A").AddComponent<Tally>();
    w.scene().CreateObject("B").AddComponent<Tally>();
    ASSERT_NE(w.scene().Service<Counter>(), nullptr);
    // Counter is the second base of Tally, so its address need not be that of the component; the
    // comparison is made between Counter pointers.
    EXPECT_EQ(w.scene().Service<Counter>(), static_cast<Counter*>(&first));
    EXPECT_EQ(w.scene().Service<Counter>()->Count(), 7);
    EXPECT_EQ(w.scene().Service<Tally>(), nullptr);  // registered under the interface only
    // B's Tally offered itself in Awake as well and was turned down. It is not promoted when the
    // first one goes.
    w.scene().Destroy(&first.gameObject());
    w.engine.Tick(0.02f);
    EXPECT_EQ(w.scene().Service<Counter>(), nullptr);  // it never said goodbye: still none
}

TEST(ServiceRegistry, TwoEnginesInOneProcessShareNoServiceAndNoPause) {
    World a, b;
    Lights& lights = a.scene().CreateObject("Lights").AddComponent<Lights>();
    EXPECT_EQ(a.scene().Service<Lights>(), &lights);
    EXPECT_EQ(b.scene().Service<Lights>(), nullptr);
    a.engine.SetGamePaused(true);
    EXPECT_FALSE(b.engine.GamePaused());
}

TEST(ServiceRegistry, ASceneSwitchLeavesTheNewSceneWithoutTheOldServices) {
    World w;
    w.engine.RegisterScene("Next", nullptr);
    w.scene().CreateObject("Lights").AddComponent<Lights>();
    w.engine.SetGamePaused(true);
    w.engine.LoadScene("Next");
    w.engine.Tick(0.02f);
    EXPECT_EQ(w.scene().Name(), "Next");
    EXPECT_EQ(w.scene().Service<Lights>(), nullptr);
    EXPECT_TRUE(w.engine.GamePaused());  // the pause outlives the scene, as it did in statics
}

}  // namespace
}  // namespace dg
