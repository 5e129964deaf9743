#pragma once

#include <array>

#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/plane.h"
#include "platform/math/ray.h"
#include "platform/math/vector2.h"
#include "platform/math/vector3.h"
#include "platform/scene/component.h"

namespace dg {

// A perspective view of the scene from its object's transform (left-handed: it looks down its
// forward, +z). Screen points are pixels of the target with the origin at the bottom-left and
// y up, the same frame as the pointer position and overlay interface positions; a screen
// point's z is the view depth, measured along the camera's forward.
//
// The scene's fog lives here too: the main camera's fog fields are the scene's fog, so
// changing "the scene's fog colour" means changing it on the main camera.
class Camera : public Component {
    DG_COMPONENT(Camera)
public:
    explicit Camera(bool isMain = true) : isMain(isMain) {}

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.55f, 0.72f, 0.78f, 1.0f};
    bool fog = true;
    Color fogColor{0.55f, 0.72f, 0.78f, 1.0f};
    float fogStart = 30.0f;  // world units from the camera
    float fogEnd = 120.0f;
    // Registers itself as the scene's main camera whenever it is enabled. An object tagged
    // "MainCamera" counts as main too.
    bool isMain = true;

    // The target's size in pixels; the program sets it every frame to what it draws into.
    void SetPixelSize(float width, float height);
    float PixelWidth() const { return pixelWidth_; }
    float Aspect() const { return pixelWidth_ / pixelHeight_; }

    // World to camera space (inverse of the transform's position and rotation; scale is
    // ignored, so a scaled rig does not distort the view).
    Matrix4x4 ViewMatrix() const;
    Matrix4x4 ProjectionMatrix() const;
    Matrix4x4 ViewProjectionMatrix() const { return ProjectionMatrix() * ViewMatrix(); }

    Vector3 WorldToScreenPoint(Vector3 world) const;
    // screen.z is the view depth of the point wanted.
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    // From the near plane through the screen point (z is ignored).
    Ray ScreenPointToRay(Vector3 screen) const;
    Ray ScreenPointToRay(Vector2 screen) const {
        return ScreenPointToRay(Vector3{screen.x, screen.y, 0.0f});
    }

    // Left, right, bottom, top, near, far; normals point into the view volume.
    std::array<Plane, 6> CalculateFrustumPlanes() const;

    // The scene's main camera, or null.
    static Camera* Main(const Scene& scene);

    void OnEnable() override;
    void OnDisable() override;

private:
    bool CountsAsMain() const;

    float pixelWidth_ = 1080.0f;
    float pixelHeight_ = 1920.0f;
};

}  // namespace dg
