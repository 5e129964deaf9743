#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/jobs/parallel_for.h"
#include "platform/physics/physics_test_helpers.h"

namespace dg {
namespace {

using testing::BodyKind;
using testing::ContactRecorder;
using testing::Journal;
using Contacts = testing::PhysicsFixture;

TEST_F(Contacts, EnterAndStayOnFirstStepThenStayEveryStepThenExitOnce) {
    Sphere("a", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    GameObject& b = Sphere("b", {5, 0, 0}, 0.5f, false);
    Step();
    EXPECT_TRUE(TakeJournal().empty());

    b.transform().SetPosition({0.8f, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerEnter:b", "b:TriggerEnter:a", "a:TriggerStay:b",
                                      "b:TriggerStay:a"}));
    Step(2);
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerStay:b", "b:TriggerStay:a", "a:TriggerStay:b",
                                      "b:TriggerStay:a"}));

    b.transform().SetPosition({1.1f, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerExit:b", "b:TriggerExit:a"}));
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

TEST_F(Contacts, TwoStepsInOneFrameGiveTwoStays) {
    Sphere("a", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    Sphere("b", {0.5f, 0, 0}, 0.5f, true);
    Step();
    TakeJournal();
    engine.Tick(0.04f);
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerStay:b", "b:TriggerStay:a", "a:TriggerStay:b",
                                      "b:TriggerStay:a"}));
}

// Which overlapping pairs produce contacts, and of which kind.
TEST_F(Contacts, PairRules) {
    struct Case {
        const char* what;
        bool triggerA;
        BodyKind bodyA;
        bool triggerB;
        BodyKind bodyB;
        const char* expected;  // first journal entry, or "" for none
    };
    const Case cases[] = {
        {"trigger-trigger, kinematic body", true, BodyKind::Kinematic, true, BodyKind::None,
         "a:TriggerEnter:b"},
        {"trigger vs solid, body on the solid side", true, BodyKind::None, false,
         BodyKind::Kinematic, "a:TriggerEnter:b"},
        {"no body on either side", true, BodyKind::None, true, BodyKind::None, ""},
        {"solid, kinematic vs static", false, BodyKind::Kinematic, false, BodyKind::None, ""},
        {"solid, dynamic vs static", false, BodyKind::Dynamic, false, BodyKind::None,
         "a:CollisionEnter:b"},
        {"solid, kinematic vs kinematic", false, BodyKind::Kinematic, false, BodyKind::Kinematic,
         ""},
        {"solid, dynamic vs kinematic", false, BodyKind::Dynamic, false, BodyKind::Kinematic,
         "a:CollisionEnter:b"},
        {"trigger vs dynamic solid: a trigger contact", true, BodyKind::None, false,
         BodyKind::Dynamic, "a:TriggerEnter:b"},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& a = Sphere("a", {0, 0, z}, 0.5f, c.triggerA, c.bodyA);
        GameObject& b = Sphere("b", {0.5f, 0, z}, 0.5f, c.triggerB, c.bodyB);
        Step();
        Journal j = TakeJournal();
        if (*c.expected) {
            ASSERT_FALSE(j.empty());
            EXPECT_EQ(j.front(), c.expected);
        } else {
            EXPECT_TRUE(j.empty()) << j.front();
        }
        scene().Destroy(&a);
        scene().Destroy(&b);
        Step();
        TakeJournal();
        z += 10;
    }
}

TEST_F(Contacts, LayerMatrixFiltersPairsBothWays) {
    PhysicsSettings& settings = engine.physicsSettings();
    settings.SetLayerCollision(8, 9, false);
    EXPECT_FALSE(settings.LayersCollide(9, 8));
    EXPECT_TRUE(settings.LayersCollide(8, 8));

    GameObject& a = Sphere("a", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    GameObject& b = Sphere("b", {0.5f, 0, 0}, 0.5f, true);
    a.SetLayer(8);
    b.SetLayer(9);
    Step();
    EXPECT_TRUE(TakeJournal().empty());
    b.SetLayer(8);
    Step();
    EXPECT_EQ(TakeJournal().front(), "a:TriggerEnter:b");
    settings.SetLayerCollision(8, 8, false);  // the matrix change ends the contact
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerExit:b", "b:TriggerExit:a"}));
}

// The body a collider belongs to is looked up once and kept: it must be looked up again when
// the collider is re-parented under a body, when its body goes and when one comes back.
TEST_F(Contacts, ABodyComingOrGoingAboveAColliderIsSeen) {
    Sphere("a", {0, 0, 0}, 0.5f, true);
    GameObject& b = Sphere("b", {0.5f, 0, 0}, 0.5f, true);
    GameObject& holder = scene().CreateObject("holder");
    Rigidbody* body = AddBody(holder, BodyKind::Kinematic);
    auto first = [&] {
        const Journal j = TakeJournal();
        return j.empty() ? std::string("none") : j.front();
    };
    Step();
    EXPECT_EQ(first(), "none");  // no body on either side
    b.transform().SetParent(&holder.transform());
    Step();
    EXPECT_EQ(first(), "a:TriggerEnter:b");
    body->SetEnabled(false);
    Step();
    EXPECT_EQ(first(), "a:TriggerExit:b");
    body->SetEnabled(true);
    Step();
    EXPECT_EQ(first(), "a:TriggerEnter:b");
    b.transform().SetParent(nullptr);
    Step();
    EXPECT_EQ(first(), "a:TriggerExit:b");
}

TEST_F(Contacts, ChildColliderReportsToItsObjectAndToTheBodysObject) {
    GameObject& craft = scene().CreateObject("craft");
    AddBody(craft, BodyKind::Dynamic);
    craft.AddComponent<ContactRecorder>(&journal);
    GameObject& module =
        Sphere("module", {2, 0, 0}, 0.5f, true, BodyKind::None, &craft.transform());
    Sphere("sibling", {2.5f, 0, 0}, 0.5f, true, BodyKind::None, &craft.transform());
    Sphere("mob", {3, 0, 0}, 0.3f, true);
    EXPECT_EQ(module.GetComponent<SphereCollider>()->AttachedRigidbody(),
              craft.GetComponent<Rigidbody>());
    Step();
    // The module and its sibling share the craft's body, so they never touch each other.
    EXPECT_EQ(TakeJournal(), (Journal{"sibling:TriggerEnter:mob", "craft:TriggerEnter:mob",
                                      "mob:TriggerEnter:sibling", "sibling:TriggerStay:mob",
                                      "craft:TriggerStay:mob", "mob:TriggerStay:sibling"}));

    // Re-parented away from the body, the module has no body and static pairs do not count.
    module.transform().SetParent(nullptr);
    module.transform().SetPosition({3.4f, 0, 0.5f});  // on the mob, off the sibling
    EXPECT_EQ(module.GetComponent<SphereCollider>()->AttachedRigidbody(), nullptr);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"sibling:TriggerStay:mob", "craft:TriggerStay:mob",
                                      "mob:TriggerStay:sibling"}));
}

// Takes one hook only: the step makes no event that nobody on either side takes, and one
// added between steps (or on the body's object) still gets its calls.
class StayOnly : public Component {
    DG_COMPONENT(StayOnly)
public:
    explicit StayOnly(Journal* journal) : journal_(journal) {}
    void OnTriggerStay(Collider& other) override {
        journal_->push_back(gameObject().Name() + ":Stay:" + other.gameObject().Name());
    }

private:
    Journal* journal_;
};
class ExitOnly : public Component {
    DG_COMPONENT(ExitOnly)
public:
    explicit ExitOnly(Journal* journal) : journal_(journal) {}
    void OnTriggerExit(Collider& other) override {
        journal_->push_back(gameObject().Name() + ":Exit:" + other.gameObject().Name());
    }

private:
    Journal* journal_;
};

TEST_F(Contacts, EachHookReachesTheClassesThatTakeItWhenTheyCame) {
    auto bare = [&](const char* name, Vector3 at, Transform* parent = nullptr) -> GameObject& {
        GameObject& go = scene().CreateObject(name, parent);
        go.transform().SetPosition(at);
        go.AddComponent<SphereCollider>().isTrigger = true;
        return go;
    };
    GameObject& craft = scene().CreateObject("craft");
    AddBody(craft, BodyKind::Kinematic);
    GameObject& module = bare("module", {0, 0, 0}, &craft.transform());
    GameObject& mob = bare("mob", {0.5f, 0, 0});
    Step();
    EXPECT_TRUE(TakeJournal().empty());  // nobody takes anything

    craft.AddComponent<StayOnly>(&journal);  // on the body's object, between steps
    mob.AddComponent<ExitOnly>(&journal);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"craft:Stay:mob"}));

    Scene& s = scene();
    s.Destroy(craft.GetComponent<StayOnly>());
    Step();  // gone at the end of that frame: it had its last stay
    EXPECT_EQ(TakeJournal(), (Journal{"craft:Stay:mob"}));
    module.AddComponent<ExitOnly>(&journal);
    mob.transform().SetPosition({3, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"module:Exit:mob", "mob:Exit:module"}));
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

// A crowd leaving at once (shots taken back on their hits) ends its pairs silently, while the
// one pair that only came apart in the same step still gets its exits.
TEST_F(Contacts, ManyLeavingInOneStepDoNotHideARealExit) {
    Sphere("hub", {0, 0, 0}, 2.0f, true, BodyKind::Kinematic);
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 60; ++i)
        crowd.push_back(&Sphere("c" + std::to_string(i), {0.02f * i, 0, 0}, 0.5f, true));
    GameObject& walker = Sphere("walker", {0, 0, 1}, 0.5f, true);
    Step();
    TakeJournal();
    for (size_t i = 0; i < crowd.size(); ++i) {
        if (i % 3 == 0) {
            crowd[i]->SetActive(false);
        } else if (i % 3 == 1) {
            crowd[i]->GetComponent<Collider>()->SetEnabled(false);
            crowd[i]->GetComponent<Collider>()->SetEnabled(true);  // back, as a new contact
        }
    }
    walker.transform().SetPosition({0, 0, 10});
    Step();
    Journal journal = TakeJournal();
    const auto count = [&](const std::string& entry) {
        return std::count(journal.begin(), journal.end(), entry);
    };
    EXPECT_EQ(count("hub:TriggerExit:walker"), 1);
    EXPECT_EQ(count("walker:TriggerExit:hub"), 1);
    EXPECT_EQ(count("hub:TriggerEnter:c1"), 1);  // came back: a new contact
    EXPECT_EQ(count("hub:TriggerEnter:c2"), 0);  // stayed: a stay
    EXPECT_EQ(count("hub:TriggerStay:c2"), 1);
    int exits = 0;
    for (const std::string& e : journal)
        exits += e.find("Exit") != std::string::npos ? 1 : 0;
    EXPECT_EQ(exits, 2);
}

// Writes (own id, other id) for every trigger enter, and for every exit in a second list.
class PairLog : public Component {
    DG_COMPONENT(PairLog)
public:
    using Log = std::vector<std::pair<int, int>>;
    PairLog(int id, Log* enters, Log* exits) : id_(id), enters_(enters), exits_(exits) {}
    void OnTriggerEnter(Collider& other) override {
        enters_->push_back({id_, other.gameObject().GetComponent<PairLog>()->id_});
    }
    void OnTriggerExit(Collider& other) override {
        exits_->push_back({id_, other.gameObject().GetComponent<PairLog>()->id_});
    }

private:
    int id_;
    Log* enters_;
    Log* exits_;
};

// Numbers in [0, 1) from a seed, the same on every platform.
struct Lcg {
    uint32_t seed;
    float operator()() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
};

// A trigger sphere of a crowd on a kinematic body, logging its enters and exits as `id`.
GameObject& AddLoggedSphere(Scene& scene, Vector3 at, float radius, int id, PairLog::Log* enters,
                            PairLog::Log* exits, int layer = 0) {
    GameObject& go = scene.CreateObject("s");
    if (layer != 0) go.SetLayer(layer);
    go.transform().SetPosition(at);
    auto& c = go.AddComponent<SphereCollider>();
    c.radius = radius;
    c.isTrigger = true;
    Contacts::AddBody(go, BodyKind::Kinematic);
    go.AddComponent<PairLog>(id, enters, exits);
    return go;
}

// A crowd large enough for the pair search to be split and run in parallel finds exactly the
// overlapping pairs, each once, in registration order (the earlier collider's side first);
// when half of it moves, the pairs that ended and began are told, again in that order.
TEST_F(Contacts, ACrowdFindsEveryOverlapOnceInRegistrationOrder) {
    constexpr int COUNT = 3000;
    PairLog::Log enters, exits;
    std::vector<Vector3> at;
    std::vector<float> radius;
    std::vector<GameObject*> objects;
    Lcg random01{12345};
    for (int i = 0; i < COUNT; ++i) {
        // Denser toward the middle, as a crowd around the craft.
        const float r = 30.0f * random01() * random01();
        const float a = 6.2831853f * random01();
        at.push_back({r * std::cos(a), 0.0f, r * std::sin(a)});
        radius.push_back(0.2f + 0.6f * random01());
        objects.push_back(&AddLoggedSphere(scene(), at.back(), radius.back(), i, &enters, &exits));
    }
    const auto touching = [&] {
        std::vector<std::vector<bool>> t(COUNT, std::vector<bool>(COUNT, false));
        for (int i = 0; i < COUNT; ++i) {
            for (int j = i + 1; j < COUNT; ++j)
                t[i][j] = Vector3::Distance(at[i], at[j]) <= radius[i] + radius[j];
        }
        return t;
    };
    // Each pair (i < j) where `now` holds and `then` does not, both sides, in pair order.
    const auto pairs = [&](const auto& now, const auto& then) {
        PairLog::Log out;
        for (int i = 0; i < COUNT; ++i) {
            for (int j = i + 1; j < COUNT; ++j) {
                if (!now[i][j] || (then && (*then)[i][j])) continue;
                out.push_back({i, j});
                out.push_back({j, i});
            }
        }
        return out;
    };
    Step();
    const auto before = touching();
    const PairLog::Log expected = pairs(before, std::optional<decltype(before)>{});
    ASSERT_GT(expected.size(), 6000u);
    EXPECT_EQ(enters, expected);
    EXPECT_TRUE(exits.empty());

    for (int i = 1; i < COUNT; i += 2) {
        at[i].x += 0.7f;
        objects[i]->transform().SetPosition(at[i]);
    }
    enters.clear();
    Step();
    const auto after = touching();
    const PairLog::Log began = pairs(after, std::optional(before));
    const PairLog::Log ended = pairs(before, std::optional(after));
    ASSERT_GT(began.size(), 1000u);
    ASSERT_GT(ended.size(), 1000u);
    EXPECT_EQ(enters, began);
    EXPECT_EQ(exits, ended);
}

// Two crowds far apart make the grid hash its cells instead of laying them out row by row (a
// rectangle around both would be almost all empty): the spheres spanning two and four cells,
// on two layers, still find exactly the overlapping pairs, each once, in registration order.
TEST_F(Contacts, TwoCrowdsFarApartFindEveryOverlapOnce) {
    constexpr int COUNT = 1200;
    PairLog::Log enters, exits;
    std::vector<Vector3> at;
    std::vector<float> radius;
    Lcg random01{4242};
    for (int i = 0; i < COUNT; ++i) {
        const float apart = i % 2 == 0 ? 0.0f : 20000.0f;
        at.push_back({apart + 25.0f * random01(), 0.0f, -apart + 25.0f * random01()});
        radius.push_back(0.2f + 0.8f * random01());
        AddLoggedSphere(scene(), at.back(), radius.back(), i, &enters, &exits, i % 3 == 0 ? 3 : 0);
    }
    Step();
    PairLog::Log expected;
    for (int i = 0; i < COUNT; ++i) {
        for (int j = i + 1; j < COUNT; ++j) {
            if (Vector3::Distance(at[i], at[j]) > radius[i] + radius[j]) continue;
            expected.push_back({i, j});
            expected.push_back({j, i});
        }
    }
    ASSERT_GT(expected.size(), 2000u);
    EXPECT_EQ(enters, expected);
    EXPECT_TRUE(exits.empty());
}

// The grid is built by as many chunks of colliders as there are threads: a crowd of several
// chunks, on two layers and with a few colliders too big for the grid among them, is told the
// same contacts, in the same order, on one thread, on three and on all; then again when half
// of it has moved (the pairs that ended and began).
TEST(ContactsThreads, ACrowdsContactsDoNotDependOnTheThreads) {
    const auto crowdPairs = [](int threads) {
        PairLog::Log enters, exits;  // outlive the engine
        JobWorkers workers(threads);
        workers.Run([&] {
            Engine engine;
            engine.RegisterScene("Physics", nullptr);
            engine.LoadScene(0);
            Scene& scene = *engine.ActiveScene();
            uint32_t seed = 777;
            auto random01 = [&] {
                seed = seed * 1664525u + 1013904223u;
                return static_cast<float>(seed >> 8) / 16777216.0f;
            };
            std::vector<GameObject*> objects;
            for (int i = 0; i < 7000; ++i) {
                // A packed middle and a sparse edge: buckets from crowded to about one entry.
                const float r = 60.0f * random01() * random01();
                const float a = 6.2831853f * random01();
                GameObject& go = scene.CreateObject("s");
                go.transform().SetPosition({r * std::cos(a), 0.0f, r * std::sin(a)});
                // Every fifth on a layer of its own (the buckets group their entries by
                // layer), a few long bars tested against everything instead.
                if (i % 5 == 0) go.SetLayer(3);
                if (i % 1500 == 700) {
                    auto& bar = go.AddComponent<BoxCollider>();
                    bar.size = {80.0f, 1.0f, 3.0f};
                    bar.isTrigger = true;
                } else {
                    auto& c = go.AddComponent<SphereCollider>();
                    c.radius = 0.2f + 0.6f * random01();
                    c.isTrigger = true;
                }
                testing::PhysicsFixture::AddBody(go, BodyKind::Kinematic);
                go.AddComponent<PairLog>(i, &enters, &exits);
                objects.push_back(&go);
            }
            engine.Tick(scene.time().fixedDeltaTime);
            for (size_t i = 1; i < objects.size(); i += 2) {
                Transform& t = objects[i]->transform();
                t.SetPosition(t.Position() + Vector3{0.7f, 0.0f, 0.0f});
            }
            engine.Tick(scene.time().fixedDeltaTime);
        });
        return std::pair{enters, exits};
    };
    const auto one = crowdPairs(1);
    ASSERT_GT(one.first.size(), 10000u);
    ASSERT_GT(one.second.size(), 1000u);
    EXPECT_EQ(crowdPairs(3), one);
    EXPECT_EQ(crowdPairs(JobWorkers::DefaultCount()), one);
}

// A world far below its peak (a level's loading had every pooled copy enabled, touching each
// other) gives its lists' room back after a while; the contacts it holds go on as they were,
// and queries still see everything.
TEST_F(Contacts, AWorldLongBelowItsPeakKeepsItsContactsAndQueries) {
    std::vector<GameObject*> crowd;
    for (int i = 0; i < 6000; ++i) {
        GameObject& go = scene().CreateObject("crowd");
        go.transform().SetPosition(
            {static_cast<float>(i % 80) * 0.8f, 0.0f, 20.0f + static_cast<float>(i / 80) * 0.8f});
        go.AddComponent<SphereCollider>().isTrigger = true;
        AddBody(go, BodyKind::Kinematic);
        crowd.push_back(&go);
    }
    Sphere("a", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    GameObject& b = Sphere("b", {0.8f, 0, 0}, 0.5f, false);
    Sphere("c", {-40, 0, 0}, 0.5f, false);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerEnter:b", "b:TriggerEnter:a", "a:TriggerStay:b",
                                      "b:TriggerStay:a"}));
    ASSERT_GT(physics().ContactCount(), 10000);
    for (GameObject* go : crowd)
        go->SetActive(false);
    constexpr int STEPS = 700;  // past the refit
    Step(STEPS);
    EXPECT_EQ(physics().ContactCount(), 1);
    const Journal stays = TakeJournal();
    ASSERT_EQ(stays.size(), 2u * STEPS);
    for (size_t k = 0; k < stays.size(); k += 2) {
        ASSERT_EQ(stays[k], "a:TriggerStay:b");
        ASSERT_EQ(stays[k + 1], "b:TriggerStay:a");
    }
    const std::vector<Collider*> found = physics().OverlapSphere({-40, 0, 0}, 1.0f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->gameObject().Name(), "c");
    b.transform().SetPosition({1.1f, 0, 0});
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerExit:b", "b:TriggerExit:a"}));
}

// Leaving the world forgets the pair without exit calls; coming back starts with an enter.
TEST_F(Contacts, DeactivatingOrDisablingEndsContactsWithoutExit) {
    struct Case {
        const char* what;
        void (*off)(GameObject&);
        void (*on)(GameObject&);
    };
    const Case cases[] = {
        {"object deactivated", [](GameObject& g) { g.SetActive(false); },
         [](GameObject& g) { g.SetActive(true); }},
        {"collider disabled", [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject& g) { g.GetComponent<Collider>()->SetEnabled(true); }},
        {"parent deactivated",
         [](GameObject& g) { g.transform().Parent()->gameObject().SetActive(false); },
         [](GameObject& g) { g.transform().Parent()->gameObject().SetActive(true); }},
    };
    float z = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& holder = scene().CreateObject("holder");
        GameObject& a = Sphere("a", {0, 0, z}, 0.5f, true, BodyKind::Kinematic);
        GameObject& b = Sphere("b", {0.5f, 0, z}, 0.5f, true, BodyKind::None, &holder.transform());
        Step();
        TakeJournal();
        c.off(b);
        Step();
        EXPECT_TRUE(TakeJournal().empty());
        EXPECT_EQ(physics().OverlapSphere({0.5f, 0, z}, 0.1f).size(), 1u);  // only a
        c.on(b);
        Step();
        EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerEnter:b", "b:TriggerEnter:a", "a:TriggerStay:b",
                                          "b:TriggerStay:a"}));
        // Off and on again between two steps is still a new contact.
        c.off(b);
        c.on(b);
        Step();
        EXPECT_EQ(TakeJournal().front(), "a:TriggerEnter:b");
        scene().Destroy(&holder);
        scene().Destroy(&a);
        Step();
        TakeJournal();
        z += 10;
    }
}

TEST_F(Contacts, DisabledComponentGetsNoContactsItsNeighboursDo) {
    GameObject& a = Sphere("a", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    auto& second = a.AddComponent<ContactRecorder>(&journal);
    Sphere("b", {0.5f, 0, 0}, 0.5f, true);
    a.GetComponent<ContactRecorder>()->SetEnabled(false);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"a:TriggerEnter:b", "b:TriggerEnter:a", "a:TriggerStay:b",
                                      "b:TriggerStay:a"}));
    second.SetEnabled(false);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"b:TriggerStay:a"}));
}

// Ends its own object on the first contact, like a bullet.
class EndOnContact : public Component {
    DG_COMPONENT(EndOnContact)
public:
    explicit EndOnContact(Journal* journal) : journal_(journal) {}
    void OnTriggerStay(Collider& other) override {
        journal_->push_back(gameObject().Name() + ":hit:" + other.gameObject().Name());
        gameObject().SetActive(false);
    }

private:
    Journal* journal_;
};

TEST_F(Contacts, ObjectDeactivatedInACallbackGetsNoMoreCallsThatStep) {
    GameObject& bullet = scene().CreateObject("bullet");
    bullet.AddComponent<SphereCollider>().isTrigger = true;
    AddBody(bullet, BodyKind::Kinematic);
    bullet.AddComponent<EndOnContact>(&journal);
    Sphere("m1", {0.3f, 0, 0}, 0.5f, true);
    Sphere("m2", {-0.3f, 0, 0}, 0.5f, true);
    Step();
    // The other side of a pair still gets its calls after the bullet ended.
    EXPECT_EQ(TakeJournal(),
              (Journal{"m1:TriggerEnter:bullet", "bullet:hit:m1", "m1:TriggerStay:bullet",
                       "m2:TriggerEnter:bullet", "m2:TriggerStay:bullet"}));
    Step();
    EXPECT_TRUE(TakeJournal().empty());
}

// Destroys the other side's object on contact and moves its own.
class Eater : public Component {
    DG_COMPONENT(Eater)
public:
    explicit Eater(Journal* journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override {
        journal_->push_back("eat:" + other.gameObject().Name());
        scene().Destroy(&other.gameObject());
        other.SetEnabled(false);  // and a collider switched off inside the pass
        transform().Translate({0, 0, 0.01f});
    }

private:
    Journal* journal_;
};

TEST_F(Contacts, CallbackMayDestroyTheOtherObject) {
    GameObject& eater = Sphere("eater", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    eater.AddComponent<Eater>(&journal);
    Sphere("f1", {0.5f, 0, 0}, 0.5f, true);
    Sphere("f2", {-0.5f, 0, 0}, 0.5f, true);
    Step();
    // Destruction waits for the end of the frame: the eaten object still gets this step's calls.
    EXPECT_EQ(TakeJournal(), (Journal{"eater:TriggerEnter:f1", "eat:f1", "f1:TriggerEnter:eater",
                                      "eater:TriggerStay:f1", "f1:TriggerStay:eater",
                                      "eater:TriggerEnter:f2", "eat:f2", "f2:TriggerEnter:eater",
                                      "eater:TriggerStay:f2", "f2:TriggerStay:eater"}));
    Step(2);
    EXPECT_TRUE(TakeJournal().empty());
    EXPECT_EQ(physics().ColliderCount(), 1);
}

TEST_F(Contacts, SolidPairsArePushedApartAndReportedAsCollisions) {
    Box("wall", {0, 0, 0}, {2, 2, 2}, false);
    GameObject& ball = Sphere("ball", {1.3f, 0, 0}, 0.5f, false, BodyKind::Dynamic);
    ball.GetComponent<Rigidbody>()->velocity = {-1, 0, 0};
    GameObject& other = Sphere("other", {5, 0, 0}, 0.5f, false, BodyKind::Dynamic);
    GameObject& push = Sphere("push", {5.6f, 0, 0}, 0.5f, false, BodyKind::Dynamic);
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"wall:CollisionEnter:ball", "ball:CollisionEnter:wall",
                                      "wall:CollisionStay:ball", "ball:CollisionStay:wall",
                                      "other:CollisionEnter:push", "push:CollisionEnter:other",
                                      "other:CollisionStay:push", "push:CollisionStay:other"}));
    EXPECT_NEAR(ball.transform().Position().x, 1.5f, 1e-4f);
    EXPECT_NEAR(ball.GetComponent<Rigidbody>()->velocity.x, 0.0f, 1e-6f);
    // Equal masses share the push.
    EXPECT_NEAR(other.transform().Position().x, 4.8f, 1e-4f);
    EXPECT_NEAR(push.transform().Position().x, 5.8f, 1e-4f);
}

// Steps the world again from inside its own dispatch, which the world must never allow.
class StepsInsideACallback : public Component {
    DG_COMPONENT(StepsInsideACallback)
public:
    void OnTriggerEnter(Collider&) override {
        scene().physics().Step(scene().time().fixedDeltaTime);
    }
};

using ContactsDeathTest = testing::PhysicsFixture;

TEST_F(ContactsDeathTest, SteppingFromAContactCallbackAborts) {
#if defined(DRIFTGRID_ASSERTS)
    GTEST_FLAG_SET(death_test_style, "threadsafe");  // the job workers are threads
    GameObject& a = Sphere("a", {0, 0, 0}, 0.5f, true, BodyKind::Kinematic);
    a.AddComponent<StepsInsideACallback>();
    Sphere("b", {0.5f, 0, 0}, 0.5f, true);
    EXPECT_DEATH(Step(), "physics_world\\.cpp:[0-9]+: assertion failed: !stepping_");
#else
    GTEST_SKIP() << "built without DRIFTGRID_ASSERTS";
#endif
}

}  // namespace
}  // namespace dg
