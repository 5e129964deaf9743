/*
 * Drives small scenes through load, play, destruction and reload, and checks which component hooks
 * run and in what order. Recorder components append to a journal that is compared with the full
 * expected sequence, and is often cleared midway so that a comparison covers just the latest step.
 * Tick advances a frame: queued starts come first, then physics steps, updates, late updates, and
 * at the end pending destructions and scene changes. That is why many cases check a state both
 * before and after a Tick. The later cases cover lookups by type, by base class and across the
 * hierarchy.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

// Records every lifecycle call as "name:Hook" into a shared journal.
class Recorder : public Component {
    DG_COMPONENT(Recorder)
public:
    Recorder(std::vector<std::string>* journal, std::string name)
        : journal_(journal), name_(std::move(name)) {}
    void Awake() override { Log("Awake"); }
    void OnEnable() override { Log("OnEnable"); }
    void Start() override { Log("Start"); }
    void FixedUpdate() override { Log("FixedUpdate"); }
    void Update() override { Log("Update"); }
    void LateUpdate() override { Log("LateUpdate"); }
    void OnDisable() override { Log("OnDisable"); }
    void OnDestroy() override { Log("OnDestroy"); }

private:
    void Log(const char* hook) { journal_->push_back(name_ + ":" + hook); }
    // Borrowed, not owned: it must outlive the component, since OnDisable and OnDestroy still
    // write to it while the scene is being torn down.
    std::vector<std::string>* journal_;
    std::string name_;
};

// Overrides no hooks, so it can sit beside a Recorder or serve as a lookup target without adding
// to a journal.
class Passive : public Component {
    DG_COMPONENT(Passive)
};

struct SceneFixture : ::testing::Test {
    SceneFixture() {
        engine.RegisterScene("Test", nullptr);
        // The first load takes effect at once, so scene() can be used on the next line. A load
        // asked for from an Update waits for the end of the frame instead.
        engine.LoadScene("Test");
        // No physics steps unless a test asks for them: keeps the journals short.
        scene().time().fixedDeltaTime = 1000.0f;
    }
    Scene& scene() { return *engine.ActiveScene(); }
    // Members are destroyed in reverse order of declaration, so the engine goes first while the
    // journal still exists. Keep this order, or the Recorders would write into a dead vector.
    std::vector<std::string> journal;  // outlives the engine: unloading still logs
    Engine engine;
};

using Journal = std::vector<std::string>;

TEST(SceneLoad, CreationThenEnableThenStartBeforeFirstFrame) {
    Journal journal;
    Engine engine;
    engine.RegisterScene("S", [&](Scene& s) {
        s.CreateObject("a").AddComponent<Recorder>(&journal, "a");
        s.CreateObject("b").AddComponent<Recorder>(&journal, "b");
        // The Recorder is added while the object is still active, and yet it logs nothing: hooks
        // of objects made by a scene builder are held back past this SetActive. Were they run
        // inside AddComponent, as they are during play, off:Awake would be in the journal.
        GameObject& off = s.CreateObject("off");
        off.AddComponent<Recorder>(&journal, "off");
        off.SetActive(false);
    });
    engine.LoadScene("S");
    // Awake and OnEnable run as a pair for one object before the next object's turn, while Start
    // waits until both objects are enabled. LoadScene has done all of this by the time it returns,
    // without a Tick.
    EXPECT_EQ(journal,
              (Journal{"a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "a:Start", "b:Start"}));
    journal.clear();
    engine.Tick(0.02f);  // exactly one physics step
    // A phase finishes for both objects before the next phase begins, so b:FixedUpdate comes
    // before a:Update.
    EXPECT_EQ(journal, (Journal{"a:FixedUpdate", "b:FixedUpdate", "a:Update", "b:Update",
                                "a:LateUpdate", "b:LateUpdate"}));
}

// Outside a scene builder, adding a component to an active object runs Awake and OnEnable inside
// the call. Only Start is put off to the next Tick, where it comes ahead of that frame's Update.
TEST_F(SceneFixture, ObjectMadeDuringPlayAwakesAtOnceAndStartsBeforeItsFirstUpdate) {
    GameObject& go = scene().CreateObject("late");
    go.AddComponent<Recorder>(&journal, "late");
    EXPECT_EQ(journal, (Journal{"late:Awake", "late:OnEnable"}));
    journal.clear();
    engine.Tick(0.01f);  // no physics step in this frame
    EXPECT_EQ(journal, (Journal{"late:Start", "late:Update", "late:LateUpdate"}));
}

TEST_F(SceneFixture, InactiveObjectAwakesOnFirstActivationAndStartsOnce) {
    GameObject& go = scene().CreateObject("pooled");
    go.SetActive(false);
    auto& rec = go.AddComponent<Recorder>(&journal, "p");
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(rec.Started());
    go.SetActive(true);
    go.SetActive(true);  // same flag again: nothing
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable"}));
    engine.Tick(0.01f);
    // Toggling between ticks logs OnDisable and OnEnable straight away. Awake and Start are not
    // repeated, so the second Tick goes directly to Update.
    go.SetActive(false);
    go.SetActive(true);
    engine.Tick(0.01f);
    EXPECT_EQ(journal, (Journal{"p:Awake", "p:OnEnable", "p:Start", "p:Update", "p:LateUpdate",
                                "p:OnDisable", "p:OnEnable", "p:Update", "p:LateUpdate"}));
}

TEST_F(SceneFixture, DeactivatingAParentDisablesTheSubtreeButKeepsAnInactiveChildQuiet) {
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent.transform());
    GameObject& sleeper = scene().CreateObject("sleeper", &parent.transform());
    // Switched off before its Recorder is added, so that Recorder never awakes and must stay out
    // of the journal when the parent toggles.
    sleeper.SetActive(false);
    parent.AddComponent<Recorder>(&journal, "parent");
    child.AddComponent<Recorder>(&journal, "child");
    sleeper.AddComponent<Recorder>(&journal, "sleeper");
    journal.clear();
    parent.SetActive(false);
    // ActiveSelf is the object's own flag and ActiveInHierarchy also takes in its ancestors.
    // Switching the parent off leaves the child's flag true, which is how the child comes back
    // with its parent while the sleeper does not.
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(journal, (Journal{"parent:OnDisable", "child:OnDisable"}));
    journal.clear();
    parent.SetActive(true);
    EXPECT_EQ(journal, (Journal{"parent:OnEnable", "child:OnEnable"}));
    EXPECT_FALSE(sleeper.ActiveInHierarchy());
}

TEST_F(SceneFixture, DisabledComponentGetsNoUpdatesAndAwakesAnyway) {
    GameObject& go = scene().CreateObject("x");
    go.SetActive(false);
    auto& rec = go.AddComponent<Recorder>(&journal, "x");
    // Set before the first activation. Awake depends on the object being active, but OnEnable and
    // Start also need the component enabled, so both wait for the SetEnabled(true) below.
    rec.SetEnabled(false);
    go.SetActive(true);
    engine.Tick(0.02f);
    EXPECT_EQ(journal, (Journal{"x:Awake"}));
    rec.SetEnabled(true);
    engine.Tick(0.01f);
    EXPECT_EQ(journal, (Journal{"x:Awake", "x:OnEnable", "x:Start", "x:Update", "x:LateUpdate"}));
}

TEST_F(SceneFixture, DestroyTakesEffectAtTheEndOfTheFrame) {
    GameObject& parent = scene().CreateObject("parent");
    GameObject& child = scene().CreateObject("child", &parent.transform());
    auto& rec = child.AddComponent<Recorder>(&journal, "child");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> recRef(rec);
    engine.Tick(0.01f);
    journal.clear();

    // Destroying the parent takes the child with it. In the next Tick the child still gets its
    // Update and LateUpdate, and then OnDisable and OnDestroy once each, in spite of the second
    // request.
    scene().Destroy(&parent);
    scene().Destroy(&parent);  // twice does nothing
    EXPECT_TRUE(parentRef);
    EXPECT_EQ(parent.transform().ChildCount(), 1);  // still there until the frame ends
    EXPECT_EQ(child.GetComponent<Recorder>(), &rec);
    engine.Tick(0.01f);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(recRef);
    EXPECT_EQ(journal,
              (Journal{"child:Update", "child:LateUpdate", "child:OnDisable", "child:OnDestroy"}));
    journal.clear();
    engine.Tick(0.02f);
    EXPECT_TRUE(journal.empty());
}

// An object's token is made by its first Ref: one made late, or while its destruction is
// pending, still tests false once the destruction takes effect, and the Refs made before it
// share its answer.
TEST_F(SceneFixture, RefsMadeAtAnyTimeGoFalseWithTheirObject) {
    GameObject& go = scene().CreateObject("x");
    auto& passive = go.AddComponent<Passive>();
    engine.Tick(0.01f);
    engine.Tick(0.01f);
    Ref<GameObject> late(go);  // the first Ref, two frames after the object was made
    Ref<GameObject> copy = late;
    Ref<Passive> component(passive);
    Ref<Component> base(component);
    // Only the object is given to Destroy, yet the Refs to its component must go false as well,
    // including the one converted to the base class.
    scene().Destroy(&go);
    Ref<GameObject> pending(go);  // made between Destroy and the end of the frame
    Ref<Passive> pendingComponent(passive);
    for (const bool alive : {bool(late), bool(copy), bool(component), bool(base), bool(pending),
                             bool(pendingComponent)})
        EXPECT_TRUE(alive);
    engine.Tick(0.01f);
    for (const bool alive : {bool(late), bool(copy), bool(component), bool(base), bool(pending),
                             bool(pendingComponent)})
        EXPECT_FALSE(alive);
}

// A Start may end other components queued in the same batch of starts, and even flush the
// destruction itself: those never start, and nothing is freed under the batch still being
// worked through (the sanitizer build reads freed memory as a failure).
TEST_F(SceneFixture, StartThatDestroysLaterStartsOfItsBatchSkipsThem) {
    // Destroys its victim and flushes from inside Start, while the scene is still working through
    // the batch that called it.
    struct Ender : Component {
        DG_COMPONENT(Ender)
    public:
        GameObject* victim = nullptr;
        void Start() override {
            scene().Destroy(victim);
            scene().FlushDestroyed();
        }
    };
    GameObject& first = scene().CreateObject("first");
    GameObject& second = scene().CreateObject("second");
    Ender& ender = first.AddComponent<Ender>();  // queued first, so it starts first
    second.AddComponent<Recorder>(&journal, "second");
    // AddComponent has not run Start yet, so there is still time to name the victim before
    // FlushStarts.
    ender.victim = &second;
    Ref<GameObject> secondRef(second);
    const size_t objects = scene().Objects().size();
    journal.clear();
    scene().FlushStarts();
    EXPECT_FALSE(secondRef);
    // The victim was already awake and enabled, so it gets both closing hooks but no Start. Its
    // Awake and OnEnable were cleared from the journal above.
    EXPECT_EQ(journal, (Journal{"second:OnDisable", "second:OnDestroy"}));
    EXPECT_EQ(scene().Objects().size(), objects);  // freed by the next flush, not under the batch
    engine.Tick(0.01f);
    EXPECT_EQ(scene().Objects().size(), objects - 1);
    // Unchanged by the Tick: freeing the object's storage later must not run its closing hooks a
    // second time.
    EXPECT_EQ(journal, (Journal{"second:OnDisable", "second:OnDestroy"}));
}

TEST_F(SceneFixture, DestroyedComponentLeavesItsObject) {
    GameObject& go = scene().CreateObject("x");
    auto& rec = go.AddComponent<Recorder>(&journal, "x");
    go.AddComponent<Passive>();
    // Given a component rather than an object, Destroy removes that component alone, and the
    // Passive beside it stays.
    scene().Destroy(&rec);
    EXPECT_NE(go.GetComponent<Recorder>(), nullptr);  // still found this frame
    engine.Tick(0.01f);
    EXPECT_EQ(go.GetComponent<Recorder>(), nullptr);
    EXPECT_NE(go.GetComponent<Passive>(), nullptr);
    EXPECT_EQ(journal.back(), "x:OnDestroy");
}

// OnDisable and OnDestroy answer an earlier OnEnable and Awake. The object was inactive when the
// Recorder was added and stayed so, hence the journal is empty to the end.
TEST_F(SceneFixture, NeverAwokenComponentGetsNoOnDestroy) {
    GameObject& go = scene().CreateObject("x");
    go.SetActive(false);
    go.AddComponent<Recorder>(&journal, "x");
    scene().Destroy(&go);
    engine.Tick(0.01f);
    EXPECT_TRUE(journal.empty());
}

TEST_F(SceneFixture, PrefabCopyExistsWholeBeforeAwakeAndCopiesAreDistinct) {
    // The parent's Awake sees its child already built: the whole copy exists first.
    struct Parent : Component {
        DG_COMPONENT(Parent)
    public:
        void Awake() override { sawChild = transform().Find("Body") != nullptr; }
        bool sawChild = false;
    };
    // The builder makes the tree in the scene it is given and returns the root. Parent is added
    // before Body exists, so an Awake run inside AddComponent would leave sawChild false.
    Prefab prefab("Craft", [](Scene& s) -> GameObject& {
        GameObject& root = s.CreateObject("Craft");
        root.AddComponent<Parent>();
        s.CreateObject("Body", &root.transform());
        return root;
    });
    GameObject& a = scene().Instantiate(prefab, Vector3{1, 0, 2}, Quaternion::Identity());
    GameObject& b = scene().Instantiate(prefab, Vector3{5, 0, 0}, Quaternion::Identity());
    EXPECT_NE(&a, &b);
    EXPECT_TRUE(a.GetComponent<Parent>()->sawChild);
    EXPECT_FALSE(a.GetComponent<Parent>()->Started());
    EXPECT_EQ(a.transform().Position(), (Vector3{1, 0, 2}));
    // Body has no offset of its own, so its world position equals the root's, (1, 0, 2).
    EXPECT_EQ(a.transform().Find("Body")->Position(), (Vector3{1, 0, 2}));
    // The template is a separate, inactive object. Copies awake without waking it, so its sawChild
    // keeps the initial value.
    const GameObject& peeked = scene().PeekTemplate(prefab);
    EXPECT_FALSE(peeked.ActiveInHierarchy());
    EXPECT_FALSE(peeked.GetComponent<Parent>()->sawChild);  // never awoken
}

TEST_F(SceneFixture, FindObjectOfTypeSeesActiveObjectsOnly) {
    GameObject& off = scene().CreateObject("off");
    off.AddComponent<Passive>();
    off.SetActive(false);
    EXPECT_EQ(scene().FindObjectOfType<Passive>(), nullptr);
    GameObject& on = scene().CreateObject("on");
    auto& p = on.AddComponent<Passive>();
    // The inactive object's component was made first, so returning p shows that it is skipped and
    // not merely found later.
    EXPECT_EQ(scene().FindObjectOfType<Passive>(), &p);
    EXPECT_STREQ(p.ClassName(), "Passive");
}

TEST_F(SceneFixture, ComponentsInChildrenFollowHierarchyOrder) {
    GameObject& root = scene().CreateObject("root");
    GameObject& a = scene().CreateObject("a", &root.transform());
    GameObject& a1 = scene().CreateObject("a1", &a.transform());
    GameObject& b = scene().CreateObject("b", &root.transform());
    // Added in the order b, a1, a, so that the expected a, a1, b can come only from walking the
    // hierarchy, a parent before its children and siblings in order.
    auto& pb = b.AddComponent<Passive>();
    auto& pa1 = a1.AddComponent<Passive>();
    auto& pa = a.AddComponent<Passive>();
    EXPECT_EQ(root.GetComponentsInChildren<Passive>(), (std::vector<Passive*>{&pa, &pa1, &pb}));
    a.SetActive(false);
    // With a off, a1 below it is inactive too, which leaves b as the first match. Passing true
    // lets inactive objects count, so a is first again.
    EXPECT_EQ(root.GetComponentInChildren<Passive>(), &pb);
    EXPECT_EQ(root.GetComponentInChildren<Passive>(true), &pa);
    // The upward search starts at the object itself, and here it finds a match although a1 is
    // inactive through its parent.
    EXPECT_EQ(a1.GetComponentInParent<Passive>(), &pa1);
}

// Lookups by a base class or by an interface that is no component, asked again and again of
// the same classes (whose answers are remembered) and of objects holding none.
class Tagged {
public:
    virtual ~Tagged() = default;
};
class Special : public Passive {
    DG_COMPONENT(Special)
};
class TaggedSpecial : public Special, public Tagged {
    DG_COMPONENT(TaggedSpecial)
};

TEST_F(SceneFixture, LookupsFindSubclassesAndInterfacesEveryTime) {
    GameObject& plain = scene().CreateObject("plain");
    GameObject& mixed = scene().CreateObject("mixed");
    auto& passive = plain.AddComponent<Passive>();
    auto& special = mixed.AddComponent<Special>();
    auto& tagged = mixed.AddComponent<TaggedSpecial>();
    // The second round repeats the same questions, so a remembered answer, a null one included,
    // must agree with the first.
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(plain.GetComponent<Passive>(), &passive);
        EXPECT_EQ(plain.GetComponent<Special>(), nullptr);
        EXPECT_EQ(plain.GetComponent<Tagged>(), nullptr);
        // Both components on this object are Passive by inheritance; the one added first wins.
        EXPECT_EQ(mixed.GetComponent<Passive>(), &special);
        EXPECT_EQ(mixed.GetComponent<TaggedSpecial>(), &tagged);
        // Tagged is a second base, so its part of the object normally lies at another address than
        // the component. The lookup has to return the adjusted pointer.
        EXPECT_EQ(mixed.GetComponent<Tagged>(), static_cast<Tagged*>(&tagged));
        EXPECT_EQ(mixed.GetComponents<Special>(), (std::vector<Special*>{&special, &tagged}));
        EXPECT_EQ(mixed.GetComponent<Recorder>(), nullptr);
    }
}

TEST(SceneSwitch, ReloadHappensAtTheEndOfTheFrameAndStaticRefsGoNone) {
    Engine engine;
    int builds = 0;
    engine.RegisterScene("Game", [&](Scene& s) {
        ++builds;
        s.CreateObject("thing").AddComponent<Passive>();
    });
    engine.LoadScene("Game");
    Ref<Passive> kept(engine.ActiveScene()->FindObjectOfType<Passive>());
    ASSERT_TRUE(kept);
    // An unknown name is refused with false and leaves the running scene in place.
    EXPECT_FALSE(engine.LoadScene("Missing"));
    struct Reloader : Component {
        DG_COMPONENT(Reloader)
    public:
        // The load has to wait for the end of the frame: replacing the scene at once would free
        // this component while its own Update is running.
        void Update() override { engine().LoadScene(scene().BuildIndex()); }
    };
    // Added by hand and not by the builder, so the reloaded scene has no Reloader and does not
    // load itself again.
    engine.ActiveScene()->CreateObject("r").AddComponent<Reloader>();
    Scene* before = engine.ActiveScene();
    EXPECT_EQ(before->BuildIndex(), 0);
    engine.Tick(0.01f);
    // One build for the first load and one for the reload, which is complete when Tick returns.
    // The old scene's Passive is gone, so kept is false, while the lookup finds the newly built
    // one.
    EXPECT_EQ(builds, 2);
    EXPECT_FALSE(kept);
    EXPECT_NE(engine.ActiveScene()->FindObjectOfType<Passive>(), nullptr);
}

// A world kept in a static is torn down at exit, after the thread's own storage is gone; the
// component lookups its OnDisable hooks make (a camera handing over the main view) must still
// work then.
TEST(ComponentLookup, WorksFromADestructorRunAtExit) {
    struct Looker : Component {
        DG_COMPONENT(Looker)
    public:
        void OnDisable() override { (void)scene().FindObjectsOfType<Passive>(); }
    };
    // The statement runs in a child process. Its std::exit destroys the static engine, which runs
    // Looker's OnDisable, and a crash there would replace exit code 0 and fail the test.
    EXPECT_EXIT(
        {
            static Engine engine;
            engine.RegisterScene("Test", nullptr);
            engine.LoadScene("Test");
            engine.ActiveScene()->CreateObject("looker").AddComponent<Looker>();
            engine.ActiveScene()->CreateObject("passive").AddComponent<Passive>();
            (void)engine.ActiveScene()->FindObjectsOfType<Passive>();
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace dg
