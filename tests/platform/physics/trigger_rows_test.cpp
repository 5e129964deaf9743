#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/jobs/parallel_for.h"
#include "platform/physics/physics_test_helpers.h"
#include "platform/physics/trigger_rows.h"

namespace dg {
namespace {

using testing::BodyKind;
using testing::Journal;

constexpr int CROWD = 8, SHOTS = 9, MODULES = 10, SCENERY = 0;

// A row is named as its twin object is: "m<row>" in the crowd, "s<row>" among the shots.
std::string RowName(const TriggerRows& rows, uint32_t row) {
    return (rows.Layer() == CROWD ? "m" : "s") + std::to_string(row);
}

std::string NameOf(const PhysicsHit& h) {
    return h.rows ? RowName(*h.rows, h.row) : h.collider->gameObject().Name();
}

// A collider's side of every contact, rows included, written as the contact recorder does.
class Recorder : public Component {
    DG_COMPONENT(Recorder)
public:
    explicit Recorder(Journal* journal) : journal_(journal) {}
    void OnTriggerEnter(Collider& other) override { Log("TriggerEnter", Name(other)); }
    void OnTriggerStay(Collider& other) override { Log("TriggerStay", Name(other)); }
    void OnTriggerExit(Collider& other) override { Log("TriggerExit", Name(other)); }
    void OnCollisionEnter(Collider& other) override { Log("CollisionEnter", Name(other)); }
    void OnCollisionStay(Collider& other) override { Log("CollisionStay", Name(other)); }
    void OnCollisionExit(Collider& other) override { Log("CollisionExit", Name(other)); }
    void OnRowTriggerEnter(TriggerRows& rows, uint32_t row) override {
        Log("TriggerEnter", RowName(rows, row));
    }
    void OnRowTriggerStay(TriggerRows& rows, uint32_t row) override {
        Log("TriggerStay", RowName(rows, row));
    }
    void OnRowTriggerExit(TriggerRows& rows, uint32_t row) override {
        Log("TriggerExit", RowName(rows, row));
    }

private:
    static std::string Name(Collider& c) { return c.gameObject().Name(); }
    void Log(const char* hook, const std::string& other) {
        journal_->push_back(gameObject().Name() + ":" + hook + ":" + other);
    }
    Journal* journal_;
};

// What a block's listener does, done by its twins' component in the other world: the shots
// take only enters, and retire on each.
struct RowPolicy {
    bool enters, stays, exits;
    bool retireOnEnter;
};

// The twin of a row: its collider's side, as the block's listener would hear it.
class TwinRecorder : public Component {
    DG_COMPONENT(TwinRecorder)
public:
    TwinRecorder(Journal* journal, RowPolicy policy) : journal_(journal), policy_(policy) {}
    void OnTriggerEnter(Collider& other) override {
        if (policy_.enters) Log("TriggerEnter", other);
        if (policy_.retireOnEnter) GetComponent<SphereCollider>()->SetEnabled(false);
    }
    void OnTriggerStay(Collider& other) override {
        if (policy_.stays) Log("TriggerStay", other);
    }
    void OnTriggerExit(Collider& other) override {
        if (policy_.exits) Log("TriggerExit", other);
    }

private:
    void Log(const char* hook, Collider& other) {
        journal_->push_back(gameObject().Name() + ":" + hook + ":" + other.gameObject().Name());
    }
    Journal* journal_;
    RowPolicy policy_;
};

class RowRecorder : public TriggerRowsListener {
public:
    RowRecorder(Journal* journal, RowPolicy policy) : journal_(journal), policy_(policy) {}
    void OnRowEnter(TriggerRows& rows, uint32_t row, const PhysicsHit& other) override {
        Log(rows, row, "TriggerEnter", other);
        if (policy_.retireOnEnter) rows.Disable(row);
    }
    void OnRowStay(TriggerRows& rows, uint32_t row, const PhysicsHit& other) override {
        Log(rows, row, "TriggerStay", other);
    }
    void OnRowExit(TriggerRows& rows, uint32_t row, const PhysicsHit& other) override {
        Log(rows, row, "TriggerExit", other);
    }
    uint8_t Phases() const {
        return static_cast<uint8_t>((policy_.enters ? RowEnterPhase : 0) |
                                    (policy_.stays ? RowStayPhase : 0) |
                                    (policy_.exits ? RowExitPhase : 0));
    }

private:
    void Log(TriggerRows& rows, uint32_t row, const char* hook, const PhysicsHit& other) {
        journal_->push_back(RowName(rows, row) + ":" + hook + ":" + NameOf(other));
    }
    Journal* journal_;
    RowPolicy policy_;
};

struct Rng {
    uint32_t seed;
    float Next() {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    }
    uint32_t Below(uint32_t n) { return static_cast<uint32_t>(Next() * static_cast<float>(n)) % n; }
};

// One scene played in a world of twin colliders or of rows: a crowd of rows (every phase,
// touching itself), a flight of shots (enters only, each retiring the shot), and ordinary
// colliders of other layers (trigger and solid, spheres and boxes, some with their body on a
// parent). Between steps things move (the crowd through its spans, one row at a time through
// the setter), rows and colliders come and go, and queries are asked; every call and every
// query result is written down.
Journal PlayScene(bool useRows, int threads) {
    Journal journal;
    JobWorkers workers(threads);
    workers.Run([&] {
        Engine engine;
        PhysicsSettings& settings = engine.physicsSettings();
        settings.SetLayerCollision(SHOTS, SHOTS, false);
        settings.SetLayerCollision(SHOTS, SCENERY, false);
        engine.RegisterScene("Rows", nullptr);
        engine.LoadScene(0);
        Scene& scene = *engine.ActiveScene();
        PhysicsWorld& physics = scene.physics();
        Rng rng{12345};

        struct Block {
            const char* prefix;
            int layer;
            uint32_t count;
            RowPolicy policy;
        };
        const Block blocks[] = {
            {"m", CROWD, 1500, {true, true, true, false}},
            {"s", SHOTS, 300, {true, false, false, true}},
        };
        std::vector<std::unique_ptr<RowRecorder>> listeners;
        std::vector<std::unique_ptr<TriggerRows>> rowBlocks;
        std::vector<std::vector<GameObject*>> twins(2);
        std::vector<std::vector<Vector3>> velocity(2);
        for (int b = 0; b < 2; ++b) {
            listeners.push_back(std::make_unique<RowRecorder>(&journal, blocks[b].policy));
            if (useRows) {
                rowBlocks.push_back(
                    std::make_unique<TriggerRows>(physics, blocks[b].layer, blocks[b].count,
                                                  listeners[b].get(), listeners[b]->Phases()));
            }
        }
        const auto place = [&](int b, uint32_t row, Vector3 at) {
            if (useRows) {
                rowBlocks[b]->Centers()[row] = at;
            } else {
                twins[b][row]->transform().SetPosition(at);
            }
        };
        const auto setEnabled = [&](int b, uint32_t row, bool on) {
            if (useRows) {
                on ? rowBlocks[b]->Enable(row) : rowBlocks[b]->Disable(row);
            } else {
                twins[b][row]->GetComponent<SphereCollider>()->SetEnabled(on);
            }
        };
        const auto randomPoint = [&](float spread) {
            return Vector3{spread * (rng.Next() - 0.5f), 0.6f * (rng.Next() - 0.5f),
                           spread * (rng.Next() - 0.5f)};
        };
        std::vector<GameObject*> ordinary;
        const auto addOrdinary = [&](int i) {
            const int layer = i % 3 == 0 ? MODULES : SCENERY;
            const auto bodyKind = static_cast<BodyKind>(rng.Below(3));
            GameObject* holder = nullptr;
            Transform* parent = nullptr;
            if (i % 7 == 0) {  // the body on a parent object (a craft and its modules)
                holder = &scene.CreateObject("p" + std::to_string(i));
                holder->transform().SetPosition(randomPoint(40.0f));
                testing::PhysicsFixture::AddBody(*holder, BodyKind::Kinematic);
                holder->AddComponent<Recorder>(&journal);
                parent = &holder->transform();
            }
            GameObject& go = scene.CreateObject("c" + std::to_string(i), parent);
            go.SetLayer(layer);
            go.transform().SetPosition(randomPoint(40.0f));
            const bool trigger = rng.Next() < 0.5f;
            if (i % 4 == 1) {
                auto& box = go.AddComponent<BoxCollider>();
                box.size = {0.5f + 2.0f * rng.Next(), 1.0f, 0.5f + 2.0f * rng.Next()};
                box.isTrigger = trigger;
                go.transform().SetRotation(Quaternion::Euler(0.0f, 90.0f * rng.Next(), 0.0f));
            } else {
                auto& sphere = go.AddComponent<SphereCollider>();
                sphere.radius = 0.2f + rng.Next();
                sphere.isTrigger = trigger;
            }
            if (!holder) testing::PhysicsFixture::AddBody(go, bodyKind);
            go.AddComponent<Recorder>(&journal);
            ordinary.push_back(&go);
        };
        // Rows and colliders enabled in one interleaved order.
        int made = 0;
        for (int b = 0; b < 2; ++b) {
            for (uint32_t row = 0; row < blocks[b].count; ++row) {
                const Vector3 at = randomPoint(b == 0 ? 40.0f : 60.0f);
                const float radius = 0.2f + 0.5f * rng.Next();
                velocity[b].push_back(Vector3{rng.Next() - 0.5f, 0.0f, rng.Next() - 0.5f} *
                                      (b == 0 ? 0.3f : 2.0f));
                if (useRows) {
                    rowBlocks[b]->Centers()[row] = at;
                    rowBlocks[b]->Radii()[row] = radius;
                    rowBlocks[b]->Enable(row);
                } else {
                    GameObject& go = scene.CreateObject(blocks[b].prefix + std::to_string(row));
                    go.SetLayer(blocks[b].layer);
                    go.transform().SetPosition(at);
                    auto& c = go.AddComponent<SphereCollider>();
                    c.radius = radius;
                    c.isTrigger = true;
                    testing::PhysicsFixture::AddBody(go, BodyKind::Kinematic);
                    go.AddComponent<TwinRecorder>(&journal, blocks[b].policy);
                    twins[b].push_back(&go);
                }
                if (row % 4 == 0) addOrdinary(made++);
            }
        }

        std::vector<PhysicsHit> hits;
        std::vector<Collider*> colliders;
        const auto writeHits = [&](const char* what) {
            std::string line = what;
            for (const PhysicsHit& h : hits)
                line += " " + NameOf(h);
            journal.push_back(line);
        };
        const auto query = [&](Vector3 at) {
            physics.OverlapSphereHits(at, 2.5f, ALL_LAYERS, hits);
            writeHits("sphere");
            // The collider-only form: the same without the rows.
            physics.OverlapSphere(at, 2.5f, ALL_LAYERS, colliders);
            std::erase_if(hits, [](const PhysicsHit& h) { return h.IsRow(); });
            std::vector<Collider*> expected;
            for (const PhysicsHit& h : hits)
                expected.push_back(h.collider);
            EXPECT_EQ(colliders, expected);
            const int32_t mask = LayerMask::MaskOf(CROWD) | LayerMask::MaskOf(MODULES);
            physics.OverlapBoxHits(at, {3.0f, 1.0f, 1.5f}, Quaternion::Euler(0, 30, 0), mask, hits);
            writeHits("box");
        };

        for (int step = 0; step < 250; ++step) {
            // The crowd drifts, written as a job would.
            for (uint32_t row = 0; row < blocks[0].count; ++row) {
                const Vector3 at =
                    useRows ? rowBlocks[0]->Centers()[row] : twins[0][row]->transform().Position();
                place(0, row, at + velocity[0][row]);
                if (std::abs(at.x) > 25.0f) velocity[0][row].x = -velocity[0][row].x;
                if (std::abs(at.z) > 25.0f) velocity[0][row].z = -velocity[0][row].z;
            }
            if (useRows) rowBlocks[0]->NoteRowsChanged();
            query(randomPoint(40.0f));
            // A knock-back between two queries, through the setter.
            const uint32_t knocked = rng.Below(blocks[0].count);
            const Vector3 to = randomPoint(40.0f);
            query(to);
            if (useRows) {
                rowBlocks[0]->SetCenter(knocked, to);
            } else {
                twins[0][knocked]->transform().SetPosition(to);
            }
            query(to);
            // Shots fired again from random places; some crowd rows and colliders come and go.
            for (int k = 0; k < 20; ++k) {
                const uint32_t shot = rng.Below(blocks[1].count);
                setEnabled(1, shot, false);
                place(1, shot, randomPoint(50.0f));
                setEnabled(1, shot, true);
            }
            for (int k = 0; k < 10; ++k)
                setEnabled(0, rng.Below(blocks[0].count), rng.Next() < 0.5f);
            for (int k = 0; k < 3; ++k) {
                GameObject* go = ordinary[rng.Below(static_cast<uint32_t>(ordinary.size()))];
                Collider* c = go->GetComponent<Collider>();
                c->SetEnabled(!c->Enabled());
                go->transform().SetPosition(randomPoint(40.0f));
            }
            if (useRows) rowBlocks[1]->NoteRowsChanged();
            engine.Tick(scene.time().fixedDeltaTime);
        }
        journal.push_back("in the world: " +
                          std::to_string(physics.RowCount() + physics.ColliderCount()));
    });
    return journal;
}

// The strong check: rows and twin colliders give the same calls, in the same order, and the
// same query results, on one thread and on several.
TEST(TriggerRows, RowsAreToldAndFoundExactlyAsTwinColliders) {
    const Journal twins = PlayScene(false, 1);
    size_t rowCalls = 0, rowHits = 0;
    for (const std::string& line : twins) {
        if (line.starts_with("m") || line.starts_with("s")) ++rowCalls;
        if (line.starts_with("sphere") && line.find(" m") != std::string::npos) ++rowHits;
    }
    ASSERT_GT(rowCalls, 5000u);  // the scene meets every path many times
    ASSERT_GT(rowHits, 50u);
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const Journal rows = PlayScene(true, threads);
        ASSERT_EQ(rows.size(), twins.size());
        for (size_t i = 0; i < rows.size(); ++i)
            ASSERT_EQ(rows[i], twins[i]) << "line " << i;
    }
    EXPECT_EQ(PlayScene(false, 4), twins);
}

// A collider "c" and one crowd row on it, met for a step; then the row changes, and what the
// next step tells and what queries find is exactly what leaving or moving should give.
struct RowsFixture : testing::PhysicsFixture {
    RowsFixture() {
        GameObject& c = scene().CreateObject("c");
        auto& sphere = c.AddComponent<SphereCollider>();
        sphere.isTrigger = true;
        recorder = &c.AddComponent<Recorder>(&journal);
        rows = std::make_unique<TriggerRows>(physics(), CROWD, 4, &listener);
        rows->SetCenter(0, {0.5f, 0, 0});
        rows->SetRadius(0, 0.5f);
        rows->Enable(0);
    }
    std::vector<std::string> Found() {
        std::vector<PhysicsHit> hits;
        physics().OverlapSphereHits({0, 0, 0}, 3.0f, ALL_LAYERS, hits);
        std::vector<std::string> names;
        for (const PhysicsHit& h : hits)
            names.push_back(NameOf(h));
        return names;
    }
    RowRecorder listener{&journal, {true, true, true, false}};
    Recorder* recorder = nullptr;
    std::unique_ptr<TriggerRows> rows;
};

using Rows = RowsFixture;

// One case's own scene, for a table of cases.
struct OneRowScene final : RowsFixture {
    void TestBody() override {}
};

TEST(RowsLeaving, LeavingForgetsContactsWithoutExitAndMovingGivesOne) {
    const Journal met = {"c:TriggerEnter:m0", "m0:TriggerEnter:c", "c:TriggerStay:m0",
                         "m0:TriggerStay:c"};
    struct Case {
        const char* what;
        void (*change)(RowsFixture&);
        Journal told;
        std::vector<std::string> found;
        int rowsAfter;
    };
    const Case cases[] = {
        {"disabled", [](RowsFixture& f) { f.rows->Disable(0); }, {}, {"c"}, 0},
        {"disabled and enabled again: met anew",
         [](RowsFixture& f) {
             f.rows->Disable(0);
             f.rows->Enable(0);
         },
         met,
         {"c", "m0"},
         1},
        {"its block destroyed", [](RowsFixture& f) { f.rows.reset(); }, {}, {"c"}, 0},
        {"a row written in place but never enabled",
         [](RowsFixture& f) {
             f.rows->Centers()[1] = {0, 0, 0};
             f.rows->Radii()[1] = 1.0f;
             f.rows->NoteRowsChanged();
         },
         {"c:TriggerStay:m0", "m0:TriggerStay:c"},
         {"c", "m0"},
         1},
        {"moved away",
         [](RowsFixture& f) {
             f.rows->SetCenter(0, {9, 0, 0});
         },
         {"c:TriggerExit:m0", "m0:TriggerExit:c"},
         {"c"},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OneRowScene f;
        f.Step();
        ASSERT_EQ(f.TakeJournal(), met);
        c.change(f);
        EXPECT_EQ(f.Found(), c.found);  // queries see the change before the step
        f.Step();
        EXPECT_EQ(f.TakeJournal(), c.told);
        EXPECT_EQ(f.physics().RowCount(), c.rowsAfter);
    }
}

TEST_F(Rows, CollidersOnlyQueriesAndRaysNeverFindRows) {
    EXPECT_EQ(Found(), (std::vector<std::string>{"c", "m0"}));
    EXPECT_EQ(physics().OverlapSphere({0.9f, 0, 0}, 0.2f), (std::vector<Collider*>{}));
    EXPECT_EQ(physics().OverlapBox({0.9f, 0, 0}, {0.2f, 0.2f, 0.2f}).size(), 0u);
    PhysicsHit buffer[4];
    EXPECT_EQ(physics().OverlapSphereHitsNonAlloc({0.9f, 0, 0}, 0.2f, buffer), 1);
    EXPECT_EQ(buffer[0], (PhysicsHit{nullptr, rows.get(), 0}));
    EXPECT_EQ(physics().OverlapBoxHitsNonAlloc({0, 0, 0}, {2, 2, 2}, std::span(buffer, 1)), 1);
    EXPECT_EQ(NameOf(buffer[0]), "c");  // a full buffer keeps the first in registration order
    RaycastHit hit;
    EXPECT_FALSE(physics().Raycast(Ray({3, 0, 0}, {-1, 0, 0}), hit, 2.2f));  // the row alone
    EXPECT_TRUE(physics().Raycast(Ray({3, 0, 0}, {-1, 0, 0}), hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "c");
}

TEST_F(Rows, BadRowsAndLayersAreRejected) {
    const uint32_t bad = rows->Capacity();
    EXPECT_FALSE(rows->Enable(bad));
    EXPECT_FALSE(rows->Disable(bad));
    EXPECT_FALSE(rows->SetCenter(bad, {}));
    EXPECT_FALSE(rows->SetRadius(bad, 1.0f));
    EXPECT_FALSE(rows->Enabled(bad));
    EXPECT_EQ(physics().RowCount(), 1);
    EXPECT_EQ(rows->EnabledCount(), 1u);
    // Enabling an enabled row keeps its place (and its contacts).
    EXPECT_TRUE(rows->Enable(0));
    EXPECT_EQ(physics().RowCount(), 1);
    ::testing::internal::CaptureStderr();
    TriggerRows offLayer(physics(), 40, 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("layer 40"), std::string::npos);
    EXPECT_EQ(offLayer.Layer(), 0);
}

// A callback that destroys the block: the calls still to come that name it are dropped, the
// others made (ASan sees any call into the gone block).
class BlockBreaker : public Component {
    DG_COMPONENT(BlockBreaker)
public:
    BlockBreaker(std::unique_ptr<TriggerRows>* rows, Journal* journal)
        : rows_(rows), journal_(journal) {}
    void OnRowTriggerEnter(TriggerRows& rows, uint32_t row) override {
        journal_->push_back("breaker:TriggerEnter:" + RowName(rows, row));
        rows_->reset();
    }

private:
    std::unique_ptr<TriggerRows>* rows_;
    Journal* journal_;
};

TEST_F(Rows, ABlockDestroyedByACallbackDropsTheCallsNamingIt) {
    recorder->SetEnabled(false);
    rows->SetCenter(1, {-0.5f, 0, 0});
    rows->SetRadius(1, 0.5f);
    rows->Enable(1);
    recorder->gameObject().AddComponent<BlockBreaker>(&rows, &journal);
    Sphere("d", {0, 0, 0.5f}, 0.5f, true, BodyKind::Kinematic);  // after both rows
    Step();
    EXPECT_EQ(rows, nullptr);
    // c meets m0 first and destroys the block there (m0 and m1 meet d too); c and d still
    // meet each other.
    EXPECT_EQ(TakeJournal(),
              (Journal{"breaker:TriggerEnter:m0", "d:TriggerEnter:c", "d:TriggerStay:c"}));
    Step();
    EXPECT_EQ(TakeJournal(), (Journal{"d:TriggerStay:c"}));
    EXPECT_EQ(physics().RowCount(), 0);
}

TEST(RowsTeardown, AWorldGoneFirstLeavesItsBlocksDetached) {
    std::unique_ptr<TriggerRows> rows;
    {
        Engine engine;
        engine.RegisterScene("Rows", nullptr);
        engine.LoadScene(0);
        rows = std::make_unique<TriggerRows>(engine.ActiveScene()->physics(), CROWD, 2);
        rows->Enable(0);
        engine.Tick(engine.ActiveScene()->time().fixedDeltaTime);
    }
    EXPECT_FALSE(rows->Attached());
    EXPECT_FALSE(rows->Enabled(0));
    EXPECT_FALSE(rows->Enable(1));
    EXPECT_TRUE(rows->SetCenter(0, {1, 2, 3}));  // its arrays are still the owner's
    rows.reset();
}

}  // namespace
}  // namespace dg
