#include <gtest/gtest.h>

#include "platform/math/quaternion.h"
#include "platform/render/camera.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

namespace dg {
namespace {

struct CameraViewTest : ::testing::Test {
    CameraViewTest() {
        engine.RegisterScene("Cam", nullptr);
        engine.LoadScene(0);
        // A rig looking down at the origin from above and behind, as the game's view does,
        // on a 1080 x 1920 target.
        GameObject& go = scene().CreateObject("Camera");
        go.transform().SetPosition({0.0f, 30.0f, -18.0f});
        go.transform().LookAt(Vector3::Zero());
        camera = &go.AddComponent<Camera>();
    }
    Scene& scene() { return *engine.ActiveScene(); }
    Engine engine;
    Camera* camera = nullptr;
};

void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraViewTest, ProjectsThroughTheCentreAndKeepsScreenDirections) {
    const Vector3 centre = camera->WorldToScreenPoint(Vector3::Zero());
    EXPECT_NEAR(centre.x, 540.0f, 0.05f);
    EXPECT_NEAR(centre.y, 960.0f, 0.05f);
    EXPECT_NEAR(centre.z, std::sqrt(30.0f * 30.0f + 18.0f * 18.0f), 1e-3f);  // view depth

    // The camera looks along +z with world up roughly up: +x is right, farther +z is higher.
    EXPECT_GT(camera->WorldToScreenPoint({3, 0, 0}).x, 560.0f);
    EXPECT_LT(camera->WorldToScreenPoint({-3, 0, 0}).x, 520.0f);
    EXPECT_GT(camera->WorldToScreenPoint({0, 0, 5}).y, 980.0f);
    EXPECT_LT(camera->WorldToScreenPoint({0, 0, -5}).y, 940.0f);

    // A point on the view's top edge at the vertical field of view.
    camera->transform().SetPositionAndRotation(Vector3::Zero(), Quaternion::Identity());
    const float halfHeight = 10.0f * std::tan(30.0f * 3.14159265f / 180.0f);
    EXPECT_NEAR(camera->WorldToScreenPoint({0, halfHeight, 10}).y, 1920.0f, 0.1f);
}

TEST_F(CameraViewTest, ScreenPointsRaysAndWorldPointsRoundTrip) {
    const Vector3 points[] = {{0, 0, 0}, {4, 0, 3}, {-6, 2, -1}, {10, -1.6f, 12}};
    for (const Vector3& p : points) {
        const Vector3 s = camera->WorldToScreenPoint(p);
        ExpectNear(camera->ScreenToWorldPoint(s), p, 1e-3f, "screen to world at the depth");
        // The ray through the projected point passes through the point.
        const Ray ray = camera->ScreenPointToRay(Vector2{s.x, s.y});
        const Vector3 toPoint = p - ray.origin;
        const float along = Vector3::Dot(toPoint, ray.direction);
        EXPECT_GT(along, 0.0f);
        ExpectNear(ray.GetPoint(along), p, 2e-3f, "ray through the projected point");
        // The ray starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - camera->transform().Position(),
                                 camera->transform().Forward()),
                    camera->nearClipPlane, 1e-4f);
    }
    // Other target sizes scale the screen, not the picture.
    camera->SetPixelSize(540, 960);
    const Vector3 s = camera->WorldToScreenPoint({4, 0, 3});
    camera->SetPixelSize(1080, 1920);
    const Vector3 big = camera->WorldToScreenPoint({4, 0, 3});
    EXPECT_NEAR(big.x, 2 * s.x, 1e-2f);
    EXPECT_NEAR(big.y, 2 * s.y, 1e-2f);
    camera->SetPixelSize(0, 0);  // a minimised window keeps the last size
    EXPECT_FLOAT_EQ(camera->PixelWidth(), 1080.0f);
}

TEST_F(CameraViewTest, FrustumPlanesEncloseWhatIsOnScreen) {
    const auto planes = camera->CalculateFrustumPlanes();
    const auto inside = [&](Vector3 p) {
        for (const Plane& plane : planes) {
            if (plane.GetDistanceToPoint(p) < 0.0f) return false;
        }
        return true;
    };
    for (const Plane& plane : planes)
        EXPECT_NEAR(plane.normal.Magnitude(), 1.0f, 1e-5f);
    EXPECT_TRUE(inside(Vector3::Zero()));
    EXPECT_TRUE(inside(camera->ScreenToWorldPoint({10, 10, 50})));
    EXPECT_TRUE(inside(camera->ScreenToWorldPoint({1070, 1910, 900})));
    EXPECT_FALSE(inside(camera->ScreenToWorldPoint({-10, 960, 50})));    // left of the screen
    EXPECT_FALSE(inside(camera->ScreenToWorldPoint({1090, 960, 50})));   // right
    EXPECT_FALSE(inside(camera->ScreenToWorldPoint({540, 1930, 50})));   // above
    EXPECT_FALSE(inside(camera->ScreenToWorldPoint({540, 960, 0.1f})));  // before near
    EXPECT_FALSE(inside(camera->ScreenToWorldPoint({540, 960, 1100})));  // past far
    EXPECT_FALSE(inside(camera->transform().Position() - camera->transform().Forward()));

    // A ray from inside meets the left plane where the screen's left edge is.
    const Ray ray(Vector3::Zero(), Vector3::Left());
    float enter = 0.0f;
    ASSERT_TRUE(planes[0].Raycast(ray, enter));
    EXPECT_NEAR(camera->WorldToScreenPoint(ray.GetPoint(enter)).x, 0.0f, 0.05f);
}

TEST_F(CameraViewTest, TheEnabledMainCameraIsTheScenesMainCamera) {
    EXPECT_EQ(Camera::Main(scene()), camera);
    GameObject& other = scene().CreateObject("Other");
    Camera& second = other.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(scene()), &second);
    other.SetActive(false);
    EXPECT_EQ(Camera::Main(scene()), camera);  // handed back
    GameObject& minimap = scene().CreateObject("Minimap");
    minimap.AddComponent<Camera>(/*isMain=*/false);
    EXPECT_EQ(Camera::Main(scene()), camera);
    GameObject& tagged = scene().CreateObject("Tagged");
    tagged.SetActive(false);
    tagged.SetTag("MainCamera");
    auto& byTag = tagged.AddComponent<Camera>(false);
    tagged.SetActive(true);
    EXPECT_EQ(Camera::Main(scene()), &byTag);
}

}  // namespace
}  // namespace dg
