#include <gtest/gtest.h>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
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
    ExpectNear(child.Position(), {12, 0, 0});
    ExpectNear(parent.InverseTransformPoint(child.Position()), {0, 0, 1});
    ExpectNear(child.Forward(), {1, 0, 0});
    child.SetPosition({10, 0, -4});
    ExpectNear(child.LocalPosition(), {2, 0, 0});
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
    ExpectNear(b.LocalPosition(), {-1, 2, 2});

    b.SetParent(nullptr, true);
    ExpectNear(b.Position(), {1, 2, 3});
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
    first.SetAsLastSibling();
    EXPECT_EQ(root.GetChild(1), &first);
}

TEST_F(TransformFixture, EulerAnglesReadBackInRange) {
    Transform& t = Make("t").transform();
    EXPECT_EQ(t.LocalEulerAngles(), (Vector3{0, 0, 0}));
    t.SetLocalEulerAngles({0, -90, 0});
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
    t.LookAt(Vector3{1, 0, 1});
    ExpectNear(t.Forward(), {1, 0, 0});
}

TEST_F(TransformFixture, ReparentUnderInactiveParentDisables) {
    GameObject& off = Make("off");
    off.SetActive(false);
    GameObject& x = Make("x");
    x.transform().SetParent(&off.transform());
    EXPECT_FALSE(x.ActiveInHierarchy());
    x.transform().SetParent(nullptr);
    EXPECT_TRUE(x.ActiveInHierarchy());
}

}  // namespace
}  // namespace dg
