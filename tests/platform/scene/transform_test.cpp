/*
 * Checks Transform inside an Engine with one loaded scene: conversions between local and world
 * space, Euler round trips, LookAt, child lookup and reparenting. The fixture loads the scene
 * afresh for each test, and Make creates the objects in it, under a parent where one is given.
 * Placements worked out by hand are compared within a tolerance, while the world rotations of a
 * three-level chain are compared float by float with a nesting written out in the test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Quaternion's operator== is approximate.
void ExpectSameBits(Quaternion a, Quaternion b) {
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
    EXPECT_EQ(a.w, b.w);
}

struct TransformFixture : ::testing::Test {
    TransformFixture() {
        engine.RegisterScene("T", nullptr);
        engine.LoadScene(0);
    }
    GameObject& Make(const char* name, Transform* parent = nullptr) {
        return engine.ActiveScene()->CreateObject(name, parent);
    }
    Engine engine;
};

TEST_F(TransformFixture, LocalPositionIsInTheParentsScaledRotatedSpace) {
    Transform& parent = Make("p").transform();
    parent.SetPosition({10, 0, 0});
    parent.SetRotation(Quaternion::Euler(0, 90, 0));  // +z turns toward +x
    parent.SetLocalScale({2, 2, 2});
    Transform& child = Make("c", &parent).transform();
    child.SetLocalPosition({0, 0, 1});
    // The local (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0), and moved by the parent's
    // 10 along x, which gives (12, 0, 0).
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    ExpectNear(child.Forward(), {1, 0, 0});
    // The way back: (10, 0, -4) less the parent's position is (0, 0, -4), undoing the quarter turn
    // makes it (4, 0, 0), and halving it gives (2, 0, 0).
    child.SetPosition({10, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});
}

// World reads are worked out in loops and shortcuts, not a call per parent; they must give the
// very bits of the root-first nesting (saved runs replay on them), at every depth.
TEST_F(TransformFixture, WorldReadsGiveTheBitsOfTheRootFirstNesting) {
    struct Level {
        Vector3 position;
        Vector3 euler;
        Vector3 scale;
    };
    // Scales that differ per axis and turns about all three axes make the result depend on the
    // order of operations; round numbers could hide a changed order.
    const Level levels[] = {{{10.3f, -1.7f, 0.9f}, {13, 71, -29}, {1.3f, 0.7f, 2.1f}},
                            {{-0.41f, 2.2f, 5.5f}, {-47, 5, 88}, {0.9f, 1.1f, 0.6f}},
                            {{3.3f, 0.01f, -7.7f}, {101, -33, 17}, {1.7f, 1.0f, 0.3f}}};
    Transform* parent = nullptr;
    std::vector<Transform*> chain;
    for (const Level& l : levels) {
        Transform& t = Make("t", parent).transform();
        t.SetLocalPosition(l.position);
        t.SetLocalEulerAngles(l.euler);
        t.SetLocalScale(l.scale);
        chain.push_back(&t);
        parent = &t;
    }
    const Vector3 local{0.37f, -1.9f, 4.1f};
    const Quaternion turn = Quaternion::Euler(7, -61, 140);
    for (size_t depth = 1; depth <= chain.size(); ++depth) {
        SCOPED_TRACE(depth);
        Transform& leaf = *chain[depth - 1];
        // The nesting written out: outermost parent first for rotation, scale and the inverse.
        Vector3 point = local;
        // The unsigned index is tested before it is decremented, so i runs from depth - 1 down to
        // 0 and the point travels from the leaf's space out to the world.
        for (size_t i = depth; i-- > 0;) {
            const Transform& t = *chain[i];
            point = t.LocalPosition() + t.LocalRotation() * Vector3::Scale(t.LocalScale(), point);
        }
        // The products start from the root's own values, so no multiplication by an identity
        // enters the nesting; that is why the loop skips i == 0 for both.
        Quaternion rotation = chain[0]->LocalRotation();
        Vector3 scale = chain[0]->LocalScale();
        Vector3 back = point;
        for (size_t i = 0; i < depth; ++i) {
            const Transform& t = *chain[i];
            if (i > 0) rotation = rotation * t.LocalRotation();
            if (i > 0) scale = Vector3::Scale(scale, t.LocalScale());
            // Each level is undone in the reverse of the forward step: first the position, then
            // the rotation, and the scale last.
            back = Quaternion::Inverse(t.LocalRotation()) * (back - t.LocalPosition());
            const Vector3 s = t.LocalScale();
            // The reciprocal is rounded before the multiplication, so this can differ in the last
            // bit from dividing by s directly.
            back = {back.x * (1.0f / s.x), back.y * (1.0f / s.y), back.z * (1.0f / s.z)};
        }
        EXPECT_EQ(leaf.TransformPoint(local), point);
        EXPECT_EQ(leaf.InverseTransformPoint(point), back);
        ExpectSameBits(leaf.Rotation(), rotation);
        EXPECT_EQ(leaf.LossyScale(), scale);
        // This child is not added to chain, so it has no part in the next depth. Placed at local,
        // it must land where TransformPoint put that same point.
        Transform& child = Make("c", &leaf).transform();
        child.SetLocalPosition(local);
        EXPECT_EQ(child.Position(), point);
        child.SetRotation(turn);
        ExpectSameBits(child.LocalRotation(), Quaternion::Inverse(rotation) * turn);
    }
}

TEST_F(TransformFixture, ReparentKeepsWorldPlacementOrLocalValues) {
    Transform& a = Make("a").transform();
    a.SetPosition({0, 0, 5});
    a.SetRotation(Quaternion::Euler(0, 180, 0));
    Transform& b = Make("b").transform();
    b.SetPosition({1, 2, 3});
    b.SetRotation(Quaternion::Euler(0, 45, 0));

    b.SetParent(&a, true);
    ExpectNear(b.Position(), {1, 2, 3});
    ExpectNear(b.EulerAngles(), {0, 45, 0});
    // In world axes b lies at (1, 2, -2) from a. The half turn of a about y flips x and z, which
    // leaves (-1, 2, 2).
    ExpectNear(b.LocalPosition(), {-1, 2, 2});

    b.SetParent(nullptr, true);
    ExpectNear(b.Position(), {1, 2, 3});
    // With false the local values stay and the world placement moves: the (1, 2, 3) that b held as
    // a root becomes its offset from a.
    b.SetParent(&a, false);
    ExpectNear(b.LocalPosition(), {1, 2, 3});
    EXPECT_FALSE(a.SetParent(&b));  // a cycle is refused
    EXPECT_EQ(a.Parent(), nullptr);
}

TEST_F(TransformFixture, FindLooksAtDirectChildrenAndReturnsTheFirstMatch) {
    Transform& root = Make("root").transform();
    Transform& first = Make("Body", &root).transform();
    Make("Body", &root);
    Make("Deep", &first);
    first.gameObject().SetActive(false);
    EXPECT_EQ(root.Find("Body"), &first);  // inactive children count
    EXPECT_EQ(root.Find("Deep"), nullptr);
    EXPECT_EQ(first.GetSiblingIndex(), 0);
    // This puts first behind the second "Body", so it moves from index 0 to index 1 of root's two
    // children.
    first.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(1), &first);
}

TEST_F(TransformFixture, EulerAnglesReadBackInRange) {
    Transform& t = Make("t").transform();
    EXPECT_EQ(t.LocalEulerAngles(), (Vector3{0, 0, 0}));
    t.SetLocalEulerAngles({0, -90, 0});
    // -90 and 270 are the same turn, and the angle reads back as the positive one. Adding 100 then
    // passes the full circle: 370 reads as 10.
    ExpectNear(t.LocalEulerAngles(), {0, 270, 0});
    t.Rotate({0, 100, 0});
    ExpectNear(t.LocalEulerAngles(), {0, 10, 0}, 1e-3f);
}

TEST_F(TransformFixture, LookAtTurnsForwardAndKeepsRotationForItsOwnPosition) {
    Transform& t = Make("t").transform();
    t.SetPosition({1, 0, 1});
    t.LookAt(Vector3{1, 0, 5});
    ExpectNear(t.Forward(), {0, 0, 1});
    t.LookAt(Vector3{5, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
    // The target is the transform's own position, which gives no direction to face, so the forward
    // from the previous call has to stay.
    t.LookAt(Vector3{1, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformFixture, ReparentUnderInactiveParentDisables) {
    GameObject& off = Make("off");
    off.SetActive(false);
    GameObject& x = Make("x");
    x.transform().SetParent(&off.transform());
    EXPECT_FALSE(x.ActiveInHierarchy());
    // x itself was never switched off, so leaving the inactive parent is enough to make it active
    // again.
    x.transform().SetParent(nullptr);
    EXPECT_TRUE(x.ActiveInHierarchy());
}

}  // namespace
}  // namespace dg
