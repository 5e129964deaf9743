// Physics step and queries. The contact scene (N sphere triggers on bodies drifting around a
// cluster of 50 box triggers) is run side by side in Box2D 2.4 when it is available: both on
// one thread (Box2D 2.4 has no other; ours is held to one worker) and for the same number of
// steps, so the ratio compares the same work. It is run a third time with the spheres as rows
// of one TriggerRows block, moved by their owner: the same contacts, and the step's cost per
// sphere (per_sphere) of reading rows instead of objects.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "alloc_counter.h"
#include "platform/jobs/parallel_for.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/physics/trigger_rows.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

#ifdef DRIFTGRID_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

namespace dg {
namespace {

using bench::AllocStats;
using bench::CurrentAllocs;

constexpr float STEP = 0.02f;
constexpr int BOXES = 50;
constexpr int FLIP_EVERY = 100;        // steps between velocity reversals: the crowd sways in place
constexpr int STEPS = 2 * FLIP_EVERY;  // of each engine, whatever N: two sways

// A small deterministic generator, the same numbers for both engines.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / 16777216.0f;
    }
    float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};

struct Placement {
    float x, z, vx, vz;
};

// Spheres spread over a disc with about one per 4 square units (so some always touch), moving
// at up to 3 units/s; boxes of 2 x 2 in a 10-wide grid at the centre, 3 apart.
std::vector<Placement> Spheres(int n) {
    Lcg rng{12345u};
    const float radius = std::sqrt(static_cast<float>(n) * 4.0f / 3.14159f);
    std::vector<Placement> out(static_cast<size_t>(n));
    for (Placement& p : out) {
        const float r = radius * std::sqrt(rng.Next());
        const float a = rng.Range(0.0f, 6.2831853f);
        p = {r * std::cos(a), r * std::sin(a), rng.Range(-3.0f, 3.0f), rng.Range(-3.0f, 3.0f)};
    }
    return out;
}

Vector3 BoxPosition(int i) {
    return {(i % 10 - 4.5f) * 3.0f, 0.0f, (i / 10 - 2.0f) * 3.0f};
}

// Counts what the game's handlers would react to.
class ContactCounter : public Component {
    DG_COMPONENT(ContactCounter)
public:
    void OnTriggerEnter(Collider&) override { ++enters; }
    void OnTriggerStay(Collider&) override { ++stays; }
    void OnTriggerExit(Collider&) override { ++exits; }
    int64_t enters = 0, stays = 0, exits = 0;
};

// The cluster of box triggers the spheres sway around.
void AddBoxes(Scene& scene) {
    for (int i = 0; i < BOXES; ++i) {
        GameObject& go = scene.CreateObject("box");
        go.transform().SetPosition(BoxPosition(i));
        auto& box = go.AddComponent<BoxCollider>();
        box.size = {2, 2, 2};
        box.isTrigger = true;
    }
}

// What a contacts run reports: its contacts, the heap they added, the second sway's
// allocations, the stays, and the step's time per collider and per sphere.
void SetContactCounters(benchmark::State& state, int n, int contacts, int64_t peakContacts,
                        const AllocStats& before, int64_t steadyAllocations, int64_t stays) {
    state.counters["contacts/step"] = static_cast<double>(contacts);
    state.counters["B/contact"] =
        peakContacts > 0
            ? static_cast<double>(CurrentAllocs().liveBytes - before.liveBytes) / peakContacts
            : 0.0;
    state.counters["allocs/sway"] = static_cast<double>(steadyAllocations);
    state.counters["stays/step"] =
        benchmark::Counter(static_cast<double>(stays), benchmark::Counter::kAvgIterations);
    state.counters["per_collider"] = benchmark::Counter(
        static_cast<double>(n + BOXES),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["per_sphere"] =
        benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}

void BM_ContactsStep_Driftgrid(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.RegisterScene("bench", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    AddBoxes(scene);
    std::vector<Rigidbody*> bodies;
    std::vector<ContactCounter*> counters;
    for (const Placement& p : Spheres(n)) {
        GameObject& go = scene.CreateObject("sphere");
        go.transform().SetPosition({p.x, 0, p.z});
        go.AddComponent<SphereCollider>().isTrigger = true;
        auto& body = go.AddComponent<Rigidbody>();
        body.useGravity = false;
        body.velocity = {p.vx, 0, p.vz};
        bodies.push_back(&body);
        counters.push_back(&go.AddComponent<ContactCounter>());
    }
    PhysicsWorld& physics = scene.physics();
    // The proxies and the grid are made here, so the heap the steps add is the contact lists'.
    physics.SyncTransforms();
    AllocStats before;
    int64_t steadyAllocations = 0, peakContacts = 0;
    int steps = 0;
    JobWorkers one(1);
    one.Run([&] {
        before = CurrentAllocs();
        for (auto _ : state) {
            physics.Step(STEP);
            peakContacts = std::max<int64_t>(peakContacts, physics.ContactCount());
            // The second sway goes over the ground of the first: its lists have grown.
            if (steps == FLIP_EVERY) steadyAllocations = -CurrentAllocs().allocations;
            if (steps == STEPS - 1) steadyAllocations += CurrentAllocs().allocations;
            if (++steps % FLIP_EVERY == 0) {
                state.PauseTiming();
                for (Rigidbody* b : bodies)
                    b->velocity = -b->velocity;
                state.ResumeTiming();
            }
        }
    });
    int64_t stays = 0;
    for (ContactCounter* c : counters)
        stays += c->stays;
    SetContactCounters(state, n, physics.ContactCount(), peakContacts, before, steadyAllocations,
                       stays);
}
BENCHMARK(BM_ContactsStep_Driftgrid)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(STEPS)
    ->Unit(benchmark::kMicrosecond);

// The game's handlers' count, on the row side.
class RowCounter : public TriggerRowsListener {
public:
    void OnRowEnter(TriggerRows&, uint32_t, const PhysicsHit&) override { ++enters; }
    void OnRowStay(TriggerRows&, uint32_t, const PhysicsHit&) override { ++stays; }
    void OnRowExit(TriggerRows&, uint32_t, const PhysicsHit&) override { ++exits; }
    int64_t enters = 0, stays = 0, exits = 0;
};

// The same scene with the spheres as rows: the owner moves them (timed, as the bodies'
// integration is above) and the step reads them from its arrays.
void BM_ContactsStep_Rows(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Engine engine;
    engine.RegisterScene("bench", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    AddBoxes(scene);
    PhysicsWorld& physics = scene.physics();
    RowCounter counter;
    TriggerRows rows(physics, 0, static_cast<uint32_t>(n), &counter);
    std::vector<Vector3> velocity;
    const std::span<Vector3> centers = rows.Centers();
    const std::span<float> radii = rows.Radii();
    uint32_t row = 0;
    for (const Placement& p : Spheres(n)) {
        centers[row] = {p.x, 0, p.z};
        radii[row] = 0.5f;
        velocity.push_back({p.vx, 0, p.vz});
        rows.Enable(row++);
    }
    physics.SyncTransforms();
    AllocStats before;
    int64_t steadyAllocations = 0, peakContacts = 0;
    int steps = 0;
    JobWorkers one(1);
    one.Run([&] {
        before = CurrentAllocs();
        for (auto _ : state) {
            for (size_t i = 0; i < velocity.size(); ++i)
                centers[i] += velocity[i] * STEP;
            physics.Step(STEP);
            peakContacts = std::max<int64_t>(peakContacts, physics.ContactCount());
            if (steps == FLIP_EVERY) steadyAllocations = -CurrentAllocs().allocations;
            if (steps == STEPS - 1) steadyAllocations += CurrentAllocs().allocations;
            if (++steps % FLIP_EVERY == 0) {
                state.PauseTiming();
                for (Vector3& v : velocity)
                    v = -v;
                state.ResumeTiming();
            }
        }
    });
    SetContactCounters(state, n, physics.ContactCount(), peakContacts, before, steadyAllocations,
                       counter.stays);
}
BENCHMARK(BM_ContactsStep_Rows)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(STEPS)
    ->Unit(benchmark::kMicrosecond);

#ifdef DRIFTGRID_HAVE_BOX2D
class Box2DCounter : public b2ContactListener {
public:
    void BeginContact(b2Contact*) override { ++begins; }
    void EndContact(b2Contact*) override { ++ends; }
    int64_t begins = 0, ends = 0;
};

// The same scene: dynamic circle sensors (gravity off), static box sensors, b2World::Step
// with its default iterations and a contact listener.
void BM_ContactsStep_Box2D(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    b2World world(b2Vec2(0.0f, 0.0f));
    Box2DCounter listener;
    world.SetContactListener(&listener);
    b2PolygonShape boxShape;
    boxShape.SetAsBox(1.0f, 1.0f);
    for (int i = 0; i < BOXES; ++i) {
        b2BodyDef def;
        def.type = b2_staticBody;
        const Vector3 p = BoxPosition(i);
        def.position.Set(p.x, p.z);
        b2FixtureDef fixture;
        fixture.shape = &boxShape;
        fixture.isSensor = true;
        world.CreateBody(&def)->CreateFixture(&fixture);
    }
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    std::vector<b2Body*> bodies;
    for (const Placement& p : Spheres(n)) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(p.x, p.z);
        def.linearVelocity.Set(p.vx, p.vz);
        b2FixtureDef fixture;
        fixture.shape = &circle;
        fixture.isSensor = true;
        fixture.density = 1.0f;
        b2Body* body = world.CreateBody(&def);
        body->CreateFixture(&fixture);
        bodies.push_back(body);
    }
    int steps = 0;
    for (auto _ : state) {
        world.Step(STEP, 8, 3);
        if (++steps % FLIP_EVERY == 0) {
            state.PauseTiming();
            for (b2Body* b : bodies)
                b->SetLinearVelocity(-b->GetLinearVelocity());
            state.ResumeTiming();
        }
    }
    state.counters["contacts/step"] = static_cast<double>(world.GetContactCount());
    state.counters["per_collider"] = benchmark::Counter(
        static_cast<double>(n + BOXES),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ContactsStep_Box2D)
    ->Arg(1000)
    ->Arg(5000)
    ->Arg(20000)
    ->Iterations(STEPS)
    ->Unit(benchmark::kMicrosecond);
#endif

// 10,000 sphere queries of radius 3 among 20,000 colliders (spheres and boxes, half of them
// triggers), into a fixed buffer of 100 as the guns do, or allocating.
void BM_OverlapSphere(benchmark::State& state) {
    const bool allocating = state.range(0) != 0;
    constexpr int COLLIDERS = 20000;
    constexpr int QUERIES = 10000;
    constexpr float HALF_WIDTH = 200.0f;  // 400 x 400: about 3.5 colliders per query
    Engine engine;
    engine.RegisterScene("bench", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    Lcg rng{777u};
    for (int i = 0; i < COLLIDERS; ++i) {
        GameObject& go = scene.CreateObject("c");
        go.transform().SetPosition(
            {rng.Range(-HALF_WIDTH, HALF_WIDTH), 0, rng.Range(-HALF_WIDTH, HALF_WIDTH)});
        if (i % 2 == 0) {
            go.AddComponent<SphereCollider>().isTrigger = true;
        } else {
            go.AddComponent<BoxCollider>();
        }
    }
    std::vector<Vector3> centers(QUERIES);
    for (Vector3& c : centers) {
        c = {rng.Range(-HALF_WIDTH, HALF_WIDTH), 0, rng.Range(-HALF_WIDTH, HALF_WIDTH)};
    }
    PhysicsWorld& physics = scene.physics();
    physics.Step(STEP);
    std::array<Collider*, 100> buffer{};
    int64_t found = 0;
    for (auto _ : state) {
        for (const Vector3& c : centers) {
            if (allocating) {
                found += static_cast<int64_t>(physics.OverlapSphere(c, 3.0f).size());
            } else {
                found += physics.OverlapSphereNonAlloc(c, 3.0f, buffer);
            }
        }
        benchmark::DoNotOptimize(found);
    }
    state.counters["found/query"] =
        static_cast<double>(found) / static_cast<double>(state.iterations() * QUERIES);
    state.counters["per_query"] = benchmark::Counter(
        QUERIES, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OverlapSphere)->ArgName("allocating")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace dg
