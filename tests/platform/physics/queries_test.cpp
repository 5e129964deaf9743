#include <gtest/gtest.h>

#include <array>

#include "platform/jobs/parallel_for.h"
#include "platform/physics/physics_test_helpers.h"

namespace dg {
namespace {

using testing::BodyKind;
using Queries = testing::PhysicsFixture;

struct PlaceAt {
    Vector3 position;
    void Execute(int, TransformAccess& t) { t.SetPosition(position); }
};

std::vector<std::string> Names(const std::vector<Collider*>& found) {
    std::vector<std::string> out;
    for (Collider* c : found)
        out.push_back(c->gameObject().Name());
    return out;
}

TEST_F(Queries, SphereOverlapFindsTriggersAndSolidsInRegistrationOrderByMaskOnly) {
    engine.physicsSettings().SetLayerName(8, "Mobs");
    engine.physicsSettings().SetLayerCollision(0, 8, false);  // the matrix does not apply
    Sphere("c", {0.4f, 0, 0}, 0.1f, false);
    Box("a", {0, 0, 0.3f}, {0.2f, 0.2f, 0.2f}, true);
    Sphere("far", {3, 0, 0}, 0.5f);
    GameObject& mob = Sphere("mob", {-0.3f, 0, 0}, 0.1f, true, BodyKind::Kinematic);
    mob.SetLayer(8);
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.35f)),
              (std::vector<std::string>{"c", "a", "mob"}));
    const int32_t mobs = LayerMask::GetMask(engine.physicsSettings(), {"Mobs"});
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.35f, mobs)),
              (std::vector<std::string>{"mob"}));
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.35f, ~mobs)),
              (std::vector<std::string>{"c", "a"}));
}

TEST_F(Queries, FixedBufferTakesTheFirstAndDropsTheRest) {
    for (int i = 0; i < 5; ++i)
        Sphere("s" + std::to_string(i), {i * 0.1f, 0, 0}, 0.2f);
    Collider* sentinel = physics().OverlapSphere({0, 0, 0}, 0.1f).front();
    std::array<Collider*, 3> buffer{};
    std::array<Collider*, 8> big{};
    big.fill(sentinel);
    EXPECT_EQ(physics().OverlapSphereNonAlloc({0.2f, 0, 0}, 1, buffer), 3);
    EXPECT_EQ(Names({buffer.begin(), buffer.end()}), (std::vector<std::string>{"s0", "s1", "s2"}));
    EXPECT_EQ(physics().OverlapSphereNonAlloc({0.2f, 0, 0}, 1, big), 5);
    EXPECT_EQ(big[5], sentinel);  // slots past the count keep what they held
    EXPECT_EQ(physics().OverlapBoxNonAlloc({0.2f, 0, 0}, {1, 1, 1}, buffer), 3);
    EXPECT_EQ(physics().OverlapSphereNonAlloc({0.2f, 0, 0}, 1, std::span<Collider*>{}), 0);
}

TEST_F(Queries, SeeCurrentTransformsAndSkipWhatIsOff) {
    GameObject& a = Sphere("a", {10, 0, 0}, 0.5f);
    GameObject& b = Sphere("b", {0, 0, 0}, 0.5f);
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"b"}));
    a.transform().SetPosition({0.2f, 0, 0});  // moved after the last step: seen at once
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.1f)),
              (std::vector<std::string>{"a", "b"}));
    b.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"a"}));
    a.SetActive(false);
    EXPECT_TRUE(physics().OverlapSphere({0, 0, 0}, 0.1f).empty());
    a.SetActive(true);  // activated and queried at once
    EXPECT_EQ(Names(physics().OverlapSphere({0, 0, 0}, 0.1f)), (std::vector<std::string>{"a"}));
}

// Between two steps a query reads again only what was written since the last one; each kind
// of write must still be seen by the very next query, among a crowd that fixes the grid.
TEST_F(Queries, EveryKindOfWriteBetweenStepsIsSeenByTheNextQuery) {
    for (int i = 0; i < 200; ++i)
        Sphere("crowd", {static_cast<float>(i % 20) * 3.0f, 0, 40.0f + (i / 20) * 3.0f}, 0.5f);
    GameObject& a = Sphere("a", {0, 0, 0}, 0.5f);
    GameObject& holder = scene().CreateObject("holder");
    holder.transform().SetPosition({20, 0, 0});
    Sphere("child", {20, 0, 0}, 0.5f, true, BodyKind::None, &holder.transform());
    Step();
    auto at = [&](Vector3 p, int32_t mask = ~0) {
        return Names(physics().OverlapSphere(p, 0.2f, mask));
    };
    using Found = std::vector<std::string>;
    EXPECT_EQ(at({0, 0, 0}), Found{"a"});

    a.transform().SetPosition({0.3f, 0, 0});  // within its cell
    EXPECT_EQ(at({0.75f, 0, 0}), Found{"a"});
    EXPECT_EQ(at({-0.45f, 0, 0}), Found{});
    a.transform().SetPosition({-9, 0, 3});  // into another cell
    EXPECT_EQ(at({-9, 0, 3}), Found{"a"});
    EXPECT_EQ(at({0.3f, 0, 0}), Found{});
    a.transform().SetPosition({-9, 0, 5});  // and on, while set aside
    EXPECT_EQ(at({-9, 0, 5}), Found{"a"});
    EXPECT_EQ(at({-9, 0, 3}), Found{});

    holder.transform().SetPosition({30, 0, 0});  // a parent carries its child's collider
    EXPECT_EQ(at({30, 0, 0}), Found{"child"});
    EXPECT_EQ(at({20, 0, 0}), Found{});

    a.SetLayer(8);
    EXPECT_EQ(at({-9, 0, 5}, 1 << 8), Found{"a"});
    EXPECT_EQ(at({-9, 0, 5}, ~(1 << 8)), Found{});

    a.transform().SetLocalScale(Vector3::One() * 150.0f);  // now covering the whole grid
    EXPECT_EQ(at({40, 0, 40}, 1 << 8), Found{"a"});
    a.transform().SetLocalScale(Vector3::One());
    EXPECT_EQ(at({40, 0, 40}, 1 << 8), Found{});

    // A job writes past the setters; its scheduler tells the scene.
    TransformAccessArray access(1);
    access.Add(&a.transform());
    PlaceAt job{{5, 0, -5}};
    Complete(ScheduleParallelFor(access, job));
    EXPECT_EQ(at({5, 0, -5}, 1 << 8), Found{"a"});

    a.transform().SetPosition({6, 0, -6});
    scene().Destroy(&a);  // on the moved list when it goes
    Step();
    EXPECT_EQ(at({6, 0, -6}), Found{});
    holder.transform().SetPosition({31, 0, 0});
    EXPECT_EQ(at({31, 0, 0}), Found{"child"});

    // Colliders coming and going between steps.
    GameObject& late = Sphere("late", {-20, 0, -20}, 0.5f);
    EXPECT_EQ(at({-20, 0, -20}), Found{"late"});
    late.transform().SetPosition({-25, 0, -20});
    EXPECT_EQ(at({-25, 0, -20}), Found{"late"});
    late.SetActive(false);
    EXPECT_EQ(at({-25, 0, -20}), Found{});
    late.SetActive(true);
    EXPECT_EQ(at({-25, 0, -20}), Found{"late"});
    holder.SetActive(false);
    GameObject& brief = Sphere("brief", {31, 0, 0}, 0.5f);
    brief.SetActive(false);  // came and went before any query saw it
    EXPECT_EQ(at({31, 0, 0}), Found{});
    holder.SetActive(true);
    EXPECT_EQ(at({31, 0, 0}), Found{"child"});
}

// Two crowds far apart make the grid hash its cells (a bucket then holds entries of several
// cells): spheres held as colliders and as rows, spanning one to four cells each, are found by
// sphere and box queries exactly when they overlap them, each once, in registration order;
// after a step, and after some of them were moved between steps (in their cell, or out of it).
TEST_F(Queries, AHashedGridFindsExactlyWhatOverlapsAQuery) {
    constexpr uint32_t COUNT = 800;
    TriggerRows rows(physics(), 0, COUNT);
    struct Placed {
        Vector3 at;
        float radius;
        GameObject* object;  // nullptr: the row of the same index
    };
    std::vector<Placed> placed;
    uint32_t seed = 777;
    const auto random01 = [&] {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<float>(seed >> 8) / 16777216.0f;
    };
    const auto randomPoint = [&](uint32_t i) {
        const float apart = i % 2 == 0 ? 0.0f : 30000.0f;
        return Vector3{apart + 30.0f * random01(), 0.0f, -apart + 30.0f * random01()};
    };
    for (uint32_t i = 0; i < COUNT; ++i) {  // colliders and rows enabled in one order
        const Vector3 at = randomPoint(i);
        const float radius = 0.2f + 0.8f * random01();
        GameObject* object = nullptr;
        if (i % 3 == 0) {
            object = &Sphere("c" + std::to_string(i), at, radius);
        } else {
            rows.Centers()[i] = at;
            rows.Radii()[i] = radius;
            rows.Enable(i);
        }
        placed.push_back({at, radius, object});
    }
    const auto expectQueriesExact = [&](const char* when) {
        SCOPED_TRACE(when);
        std::vector<PhysicsHit> hits;
        size_t found = 0;
        for (int q = 0; q < 300; ++q) {
            const Vector3 at = randomPoint(static_cast<uint32_t>(q));
            // Wide enough to cover dozens of cells, some of which share a bucket.
            const float radius = 0.5f + 6.0f * random01();
            const Vector3 half{6.0f * random01(), 1.0f, 6.0f * random01()};
            std::vector<PhysicsHit> inSphere, inBox;
            for (uint32_t i = 0; i < COUNT; ++i) {
                const Placed& p = placed[i];
                const PhysicsHit hit =
                    p.object ? PhysicsHit{p.object->GetComponent<SphereCollider>(), nullptr, 0}
                             : PhysicsHit{nullptr, &rows, i};
                if (Vector3::Distance(p.at, at) <= p.radius + radius) inSphere.push_back(hit);
                const Vector3 d = p.at - at;
                const Vector3 outside{std::max(std::abs(d.x) - half.x, 0.0f),
                                      std::max(std::abs(d.y) - half.y, 0.0f),
                                      std::max(std::abs(d.z) - half.z, 0.0f)};
                if (outside.SqrMagnitude() <= p.radius * p.radius) inBox.push_back(hit);
            }
            physics().OverlapSphereHits(at, radius, ~0, hits);
            ASSERT_EQ(hits, inSphere) << "sphere query " << q;
            physics().OverlapBoxHits(at, half, Quaternion::Identity(), ~0, hits);
            ASSERT_EQ(hits, inBox) << "box query " << q;
            found += inSphere.size();
        }
        EXPECT_GT(found, 3000u);  // the queries meet the crowds, not only empty sea
    };
    Step();
    expectQueriesExact("after a step");
    for (uint32_t i = 0; i < COUNT; i += 5) {
        // Every other one a little (most stay in their cells), the others anywhere.
        Placed& p = placed[i];
        p.at = i % 2 == 0 ? p.at + Vector3{0.05f, 0.0f, -0.05f} : randomPoint(i + 1);
        if (p.object) {
            p.object->transform().SetPosition(p.at);
        } else {
            rows.SetCenter(i, p.at);
        }
    }
    expectQueriesExact("after moves between steps");
}

TEST_F(Queries, OrientedBoxOverlap) {
    Sphere("corner", {1.2f, 0, 1.2f}, 0.1f);
    GameObject& turned = Box("turned", {0, 0, 3}, {1, 1, 1});
    const Quaternion diagonal = Quaternion::Euler(0, -45, 0);  // +x onto (1, 0, 1)
    EXPECT_TRUE(physics().OverlapBox({0, 0, 0}, {2, 0.5f, 0.1f}).empty());
    EXPECT_EQ(Names(physics().OverlapBox({0, 0, 0}, {2, 0.5f, 0.1f}, diagonal)),
              (std::vector<std::string>{"corner"}));
    // Box against a turned box collider: its corner reaches x = 0.707.
    EXPECT_TRUE(physics().OverlapBox({0.65f, 0, 3}, {0.1f, 0.1f, 0.1f}).empty());
    turned.transform().SetRotation(Quaternion::Euler(0, 45, 0));
    EXPECT_EQ(Names(physics().OverlapBox({0.65f, 0, 3}, {0.1f, 0.1f, 0.1f})),
              (std::vector<std::string>{"turned"}));
    // The object's scale stretches the box.
    turned.transform().SetRotation(Quaternion::Identity());
    turned.transform().SetLocalScale({2, 1, 1});
    EXPECT_EQ(physics().OverlapSphere({0.95f, 0, 3}, 0.01f).size(), 1u);
}

TEST_F(Queries, RaycastAllIsOrderedByDistanceThenRegistration) {
    Sphere("mid", {0, 0, 5}, 0.5f);
    Box("near", {0, 0, 2}, {1, 1, 1}, false);
    Sphere("farA", {0, 0, 8}, 0.5f);
    Sphere("farB", {0, 0, 8}, 0.5f);  // same distance: registration order
    Sphere("aside", {3, 0, 5}, 0.5f);
    Sphere("behind", {0, 0, -3}, 0.5f);
    Sphere("around", {0, 0, 0}, 0.2f);  // holds the origin: not hit
    const Ray ray({0, 0, 0.1f}, {0, 0, 2});
    std::vector<std::string> order;
    for (const RaycastHit& h : physics().RaycastAll(ray)) {
        order.push_back(h.collider->gameObject().Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"near", "mid", "farA", "farB"}));
    EXPECT_EQ(physics().RaycastAll(ray, 4.0f).size(), 1u);

    RaycastHit hit;
    ASSERT_TRUE(physics().Raycast(ray, hit));
    EXPECT_EQ(hit.collider->gameObject().Name(), "near");
    EXPECT_NEAR(hit.distance, 1.4f, 1e-5f);
    EXPECT_NEAR(hit.point.z, 1.5f, 1e-5f);
    EXPECT_EQ(hit.normal, Vector3(0, 0, -1));
    EXPECT_TRUE(physics().Raycast(Ray({0, 0, 6}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 1.5f, 1e-5f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_FALSE(physics().Raycast(ray, hit, Mathf::INF, 0));
}

TEST(PhysicsSettings, LayerNamesAndMasks) {
    PhysicsSettings settings;
    settings.SetLayerName(8, "TeamA");
    settings.SetLayerName(9, "TeamB");
    EXPECT_EQ(settings.NameToLayer("TeamB"), 9);
    EXPECT_EQ(settings.NameToLayer("Nobody"), -1);
    EXPECT_EQ(settings.NameToLayer(""), -1);  // unnamed layers are not found by the empty name
    EXPECT_EQ(settings.LayerName(0), "Default");
    EXPECT_EQ(LayerMask::GetMask(settings, {"TeamA", "TeamB"}), (1 << 8) | (1 << 9));
    // The name of an unnamed layer gives an empty mask, unlike 1 << layer.
    EXPECT_EQ(LayerMask::GetMask(settings, {settings.LayerName(12)}), 0);
    settings.SetLayerCollision(31, 2, false);
    EXPECT_FALSE(settings.LayersCollide(2, 31));
    EXPECT_TRUE(settings.LayersCollide(2, 30));
    EXPECT_FALSE(settings.LayersCollide(32, 0));
}

}  // namespace
}  // namespace dg
