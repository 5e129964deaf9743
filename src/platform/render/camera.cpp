/*
 * Converts points between world space and target pixels, builds the planes of the view volume and
 * keeps the scene's main camera current. The two point conversions work from the field of view,
 * aspect and depth without the projection matrix, so a change to one must be mirrored in the
 * other. The frustum planes come from the combined matrix instead.
 */
#include "platform/render/camera.h"

#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"

namespace dg {

void Camera::SetPixelSize(float width, float height) {
    // A minimised window reports 0 x 0; keep the last usable size rather than divide by zero.
    if (width >= 1.0f && height >= 1.0f) {
        pixelWidth_ = width;
        pixelHeight_ = height;
    }
}

Matrix4x4 Camera::ViewMatrix() const {
    const Transform& t = transform();
    // The translation on the right applies first: the camera is moved to the origin, then its
    // rotation is undone.
    return Matrix4x4::Rotate(t.Rotation().Inverse()) * Matrix4x4::Translate(-t.Position());
}

Matrix4x4 Camera::ProjectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, Aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    const Vector3 view = ViewMatrix().MultiplyPoint3x4(world);
    const float tanHalf = Mathf::Tan(fieldOfView * Mathf::DEG2_RAD * 0.5f);
    // Perspective divide by the view depth, as the projection does (w = view z).
    const float depth = view.z;
    // Half the view's height at this depth is depth * tanHalf. With a 90 degree field of view and
    // depth 10, a view y of 5 gives 0.5, which lands at 0.75 of the pixel height. Only a positive
    // returned z marks a point in front of the camera.
    const float ndcX = view.x / (depth * tanHalf * Aspect());
    const float ndcY = view.y / (depth * tanHalf);
    return {(ndcX * 0.5f + 0.5f) * pixelWidth_, (ndcY * 0.5f + 0.5f) * pixelHeight_, depth};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    const float tanHalf = Mathf::Tan(fieldOfView * Mathf::DEG2_RAD * 0.5f);
    const float ndcX = screen.x / pixelWidth_ * 2.0f - 1.0f;
    const float ndcY = screen.y / pixelHeight_ * 2.0f - 1.0f;
    const float depth = screen.z;
    const Vector3 view{ndcX * depth * tanHalf * Aspect(), ndcY * depth * tanHalf, depth};
    const Transform& t = transform();
    // Scale is left out, as in ViewMatrix, so the two conversions undo each other.
    return t.Position() + t.Rotation() * view;
}

Ray Camera::ScreenPointToRay(Vector3 screen) const {
    // Two points one unit of depth apart are enough to give the direction, whatever farClipPlane
    // is.
    const Vector3 nearPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    const Vector3 farPoint = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane + 1.0f});
    return Ray(nearPoint, farPoint - nearPoint);
}

std::array<Plane, 6> Camera::CalculateFrustumPlanes() const {
    // Rows of the clip matrix combined (Gribb & Hartmann): a point is inside when
    // -w <= x, y, z <= w.
    const Matrix4x4 m = ViewProjectionMatrix();
    const auto row = [&](int r) {
        return std::array<float, 4>{m(r, 0), m(r, 1), m(r, 2), m(r, 3)};
    };
    const auto r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
    const auto make = [&](const std::array<float, 4>& a, float sign) {
        // For row 0, sign +1 gives w + x >= 0, the left plane, and -1 gives w - x >= 0, the right
        // one.
        const Vector3 n{r3[0] + sign * a[0], r3[1] + sign * a[1], r3[2] + sign * a[2]};
        const float d = r3[3] + sign * a[3];
        const float length = n.Magnitude();
        Plane p;
        // Dividing both parts by the same length keeps the plane in place and makes its distances
        // world units.
        p.normal = n / length;
        p.distance = d / length;
        return p;
    };
    return {make(r0, 1.0f),  make(r0, -1.0f), make(r1, 1.0f),
            make(r1, -1.0f), make(r2, 1.0f),  make(r2, -1.0f)};
}

Camera* Camera::Main(const Scene& scene) {
    return dynamic_cast<Camera*>(scene.MainCamera());
}

bool Camera::CountsAsMain() const {
    return isMain || gameObject().Tag() == "MainCamera";
}

void Camera::OnEnable() {
    // The camera enabled last takes the role, even from another main camera.
    if (CountsAsMain()) scene().SetMainCamera(this);
}

void Camera::OnDisable() {
    if (scene().MainCamera() != this) return;
    // Hand over to another live main camera if there is one.
    Camera* next = nullptr;
    for (Camera* c : scene().FindObjectsOfType<Camera>()) {
        // There is no break, so the last match in the list wins; with no match the scene is left
        // with null.
        if (c != this && c->ActiveAndEnabled() && c->CountsAsMain()) next = c;
    }
    scene().SetMainCamera(next);
}

}  // namespace dg
