#pragma once

#include <vector>

#include "app/gl_renderer.h"
#include "app/screen_mapping.h"
#include "app/window.h"
#include "platform/math/vector3.h"

namespace dg {

class AudioDevice;
class Camera;
class GameObject;
class ImGuiLayer;
class Scene;
class SeaLook;
class Text;
class Transform;

// Draws the world of the active scene each frame through its main camera: the camera's
// background and fog, the sea, every active MeshRenderer, MeshSet, SpriteRenderer and
// ParticleEffect (instanced by shape), an Outline's rim on its object's shapes and children's;
// then, over it, the world-space Text labels projected by the camera. Interface trees (under a
// Canvas) are left to UiRenderer. Once warm it does not allocate.
//
// It walks the scene's lists of live components (Scene::Listed), not the hierarchy: the cost
// follows what is drawn, not how many objects the pools hold.
class SceneRenderer {
public:
    // `time` drives the waves (seconds).
    void Draw(Scene* scene, GlRenderer& gl, DrawableSize framebuffer, const ScreenMapping& mapping,
              float time);
    // The CPU side of Draw, without OpenGL: the frame's parameters, and every instance into
    // `batches` (cleared first; the see-through ones sorted as EndFrame would).
    FrameParams Collect(Scene* scene, InstanceBatches& batches, DrawableSize framebuffer,
                        const ScreenMapping& mapping, float time);
    // Inside an ImGui frame: the labels collected by the last Draw.
    void DrawLabels(ImGuiLayer& layer, const ScreenMapping& mapping) const;

    // Sources found while walking the scene hand their new sounds to this device.
    void SetAudioDevice(AudioDevice* device) { audio_ = device; }
    // The sea as the last frame painted it.
    SeaParams Sea() const;

private:
    struct Label {
        const Text* text;
        Vector3 screen;  // x, y screen pixels; z view depth
        float scale;
    };
    // A craft's module below full health: a bar over it.
    struct HealthBar {
        Vector3 screen;
        float fraction;
    };
    FrameParams BeginFrame(Scene* scene, DrawableSize framebuffer, const ScreenMapping& mapping,
                           float time);
    void Walk(Scene& scene, InstanceBatches& batches);
    // Object-to-world of t, with the parent's matrix kept from the last call: the parts of
    // one object come one after another on the lists.
    Matrix4x4 WorldMatrix(const Transform& t);
    // The same for a parent, with its own parent's matrix kept: a crowd's bodies hang under
    // handlers that hang under one pool.
    Matrix4x4 ParentMatrix(const Transform& parent);

    const Transform* parentCached_ = nullptr;
    Matrix4x4 parentMatrix_;
    const Transform* aboveCached_ = nullptr;
    Matrix4x4 aboveMatrix_;
    const Camera* camera_ = nullptr;
    double sceneTime_ = 0.0;
    std::vector<Label> labels_;
    std::vector<HealthBar> bars_;
    AudioDevice* audio_ = nullptr;
    SeaParams sea_;
    const SeaLook* seaLook_ = nullptr;  // this frame's, if a background set has one
};

}  // namespace dg
