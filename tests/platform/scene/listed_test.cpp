#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

class Marker : public Component {
    DG_COMPONENT(Marker)
    DG_LISTED(Marker)
};

// Shares its base's list.
class SubMarker : public Marker {
    DG_COMPONENT(SubMarker)
};

// Switches itself off the moment it is switched on.
class Shy : public Marker {
    DG_COMPONENT(Shy)
public:
    void OnEnable() override { SetEnabled(false); }
};

struct ListedScene : ::testing::Test {
    ListedScene() {
        engine.RegisterScene("A", nullptr);
        engine.RegisterScene("B", nullptr);
        engine.LoadScene("A");
    }
    Scene& scene() { return *engine.ActiveScene(); }
    std::vector<const Marker*> Listed() {
        std::vector<const Marker*> out;
        const auto list = scene().Listed<Marker>();
        for (size_t i = 0; i < list.size(); ++i)
            out.push_back(&list[i]);
        return out;
    }
    bool IsListed(const Marker& m) {
        const auto all = Listed();
        return std::count(all.begin(), all.end(), &m) == 1;
    }
    Engine engine;
};

// A parent with a marked child; each case does something to them and says whether the child's
// marker is on the list afterwards. The list must follow ActiveAndEnabled exactly.
TEST_F(ListedScene, MembershipFollowsWhetherTheComponentIsLive) {
    struct Case {
        const char* name;
        std::function<void(Scene&, GameObject& parent, GameObject& child, Marker& m)> act;
        bool listed;
    };
    const Case cases[] = {
        {"added to an active object", [](auto&, auto&, auto&, auto&) {}, true},
        {"disabled", [](auto&, auto&, auto&, Marker& m) { m.SetEnabled(false); }, false},
        {"disabled, enabled again",
         [](auto&, auto&, auto&, Marker& m) {
             m.SetEnabled(false);
             m.SetEnabled(true);
         },
         true},
        {"its object deactivated", [](auto&, auto&, GameObject& c, auto&) { c.SetActive(false); },
         false},
        {"its parent deactivated", [](auto&, GameObject& p, auto&, auto&) { p.SetActive(false); },
         false},
        {"its parent deactivated and activated",
         [](auto&, GameObject& p, auto&, auto&) {
             p.SetActive(false);
             p.SetActive(true);
         },
         true},
        {"disabled while its parent is off, then the parent on",
         [](auto&, GameObject& p, auto&, Marker& m) {
             p.SetActive(false);
             m.SetEnabled(false);
             p.SetActive(true);
         },
         false},
        {"re-parented under an inactive object",
         [](Scene& s, auto&, GameObject& c, auto&) {
             GameObject& off = s.CreateObject("off");
             off.SetActive(false);
             c.transform().SetParent(&off.transform());
         },
         false},
        {"destroyed, before the end of the frame",
         [](Scene& s, auto&, GameObject& c, auto&) { s.Destroy(&c); }, true},
        {"destroyed",
         [](Scene& s, auto&, GameObject& c, auto&) {
             s.Destroy(&c);
             s.FlushDestroyed();
         },
         false},
        {"its parent destroyed",
         [](Scene& s, GameObject& p, auto&, auto&) {
             s.Destroy(&p);
             s.FlushDestroyed();
         },
         false},
        {"the component alone destroyed",
         [](Scene& s, auto&, auto&, Marker& m) {
             s.Destroy(&m);
             s.FlushDestroyed();
         },
         false},
    };
    for (const Case& c : cases) {
        GameObject& parent = scene().CreateObject("parent");
        GameObject& child = scene().CreateObject("child", &parent.transform());
        Marker& marker = child.AddComponent<Marker>();
        const Ref<Marker> kept(&marker);
        c.act(scene(), parent, child, marker);
        EXPECT_EQ(kept && IsListed(*kept), c.listed) << c.name;
        EXPECT_EQ(Listed().size(), c.listed ? 1u : 0u) << c.name;  // nothing dead left behind
        for (const auto& o : scene().Objects())
            scene().Destroy(o.get());
        scene().FlushDestroyed();
    }
}

TEST_F(ListedScene, InactiveBuildsJoinWhenActivatedAndSubclassesShareTheList) {
    GameObject& holder = scene().CreateObject("holder");
    holder.SetActive(false);
    Marker& base = holder.AddComponent<Marker>();
    SubMarker& sub = holder.AddComponent<SubMarker>();
    Shy& shy = holder.AddComponent<Shy>();
    EXPECT_TRUE(Listed().empty());
    holder.SetActive(true);
    EXPECT_TRUE(IsListed(base));
    EXPECT_TRUE(IsListed(sub));
    EXPECT_FALSE(IsListed(shy));  // it switched itself off inside OnEnable
}

// Leaving moves the last entry into the gap: whatever order they go in, every one left is
// listed exactly once.
TEST_F(ListedScene, LeavingInAnyOrderKeepsEveryOtherOneListedOnce) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 9; ++i) {
        objects.push_back(&scene().CreateObject("o" + std::to_string(i)));
        objects.back()->AddComponent<Marker>();
    }
    for (int i : {4, 0, 8, 5}) {
        objects[static_cast<size_t>(i)]->SetActive(false);
    }
    std::set<const Marker*> expected;
    for (int i : {1, 2, 3, 6, 7})
        expected.insert(objects[static_cast<size_t>(i)]->GetComponent<Marker>());
    const auto listed = Listed();
    EXPECT_EQ(std::set<const Marker*>(listed.begin(), listed.end()), expected);
    EXPECT_EQ(listed.size(), expected.size());
    // And back: joins go at the end, still once each.
    for (GameObject* o : objects)
        o->SetActive(true);
    EXPECT_EQ(Listed().size(), 9u);
}

// Ordering puts a shuffled list in address order once enough has changed, and leaves a list
// that barely changed alone; either way every live one stays listed once, and leaving and
// joining afterwards still work (a stale place on the list would trip the scene's check).
TEST_F(ListedScene, OrderingSortsAShuffledListByAddressAndKeepsItsMembers) {
    std::vector<GameObject*> objects;
    for (int i = 0; i < 64; ++i) {
        objects.push_back(&scene().CreateObject("o" + std::to_string(i)));
        objects.back()->AddComponent<Marker>();
    }
    const auto byAddress = [](std::vector<const Marker*> v) {
        return std::is_sorted(v.begin(), v.end(), std::less<const Marker*>());
    };
    scene().OrderListed<Marker>();  // all 64 joined: ordered
    EXPECT_TRUE(byAddress(Listed()));
    // Die and come back in another order, as a crowd does.
    for (size_t i = 0; i < objects.size(); i += 2)
        objects[i]->SetActive(false);
    for (size_t i = objects.size(); i-- > 0;)
        if (i % 2 == 0) objects[i]->SetActive(true);
    ASSERT_FALSE(byAddress(Listed()));
    scene().OrderListed<Marker>();
    const auto ordered = Listed();
    EXPECT_TRUE(byAddress(ordered));
    EXPECT_EQ(std::set<const Marker*>(ordered.begin(), ordered.end()).size(), 64u);

    // A few changes: not worth a sort yet.
    objects[3]->SetActive(false);
    objects[3]->SetActive(true);
    const auto before = Listed();
    scene().OrderListed<Marker>();
    EXPECT_EQ(Listed(), before);

    for (size_t i = 0; i < objects.size(); i += 3)
        objects[i]->SetActive(false);
    std::set<const Marker*> expected;
    for (size_t i = 0; i < objects.size(); ++i)
        if (i % 3 != 0) expected.insert(objects[i]->GetComponent<Marker>());
    const auto left = Listed();
    EXPECT_EQ(std::set<const Marker*>(left.begin(), left.end()), expected);
    EXPECT_EQ(left.size(), expected.size());
}

TEST_F(ListedScene, ANewSceneStartsWithEmptyListsAndNotesOfOldRoundsReadNone) {
    for (int i = 0; i < 3; ++i)
        scene().CreateObject("m").AddComponent<Marker>();
    EXPECT_EQ(Listed().size(), 3u);
    engine.LoadScene("B");
    engine.Tick(1.0f / 60.0f);
    EXPECT_EQ(scene().Name(), "B");
    EXPECT_TRUE(Listed().empty());

    GameObject& o = scene().CreateObject("noted");
    const uint16_t first = scene().BeginNoteRound();
    EXPECT_EQ(o.Note(first), 0.0f);
    o.SetNote(first, 0.5f);
    EXPECT_EQ(o.Note(first), 0.5f);
    EXPECT_EQ(o.Note(scene().BeginNoteRound()), 0.0f);
    // All the way round the 16-bit counter: the note left at `first` must not come back.
    uint16_t round = 0;
    for (int i = 0; i < 65534; ++i)
        round = scene().BeginNoteRound();
    EXPECT_EQ(round, first);
    EXPECT_EQ(o.Note(round), 0.0f);
}

}  // namespace
}  // namespace dg
