#pragma once

#include <array>
#include <cstdint>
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
class MeshRows;
class Scene;
class SeaLook;
class Text;
class Transform;

// Draws the world of the active scene each frame through its main camera: the camera's
// background and fog, the sea, every active MeshRenderer, MeshSet, MeshRows, SpriteRenderer and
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
    // The crowd's part of the walk (outlines, animators, renderers and sets: one or more of
    // each per body), in slices of the lists spread over the job workers; the notes come out
    // as the lists' order gives them and the instances in that order, as one thread would
    // add them.
    void WalkLists(Scene& scene, InstanceBatches& batches, uint16_t round);
    // The crowds drawn from arrays (MeshRows), after the lists, in slices of their rows on the
    // workers: counted first, then written at their offsets in row order.
    void WalkRows(Scene& scene, InstanceBatches& batches, uint16_t round);

    // Object-to-world matrices, with the last parent's and its own parent's kept: the parts of
    // one object come one after another on the lists, and a crowd's bodies hang under handlers
    // that hang under one pool. One per thread of the walk.
    struct WorldMatrices {
        Matrix4x4 Of(const Transform& t);

        const Transform* parent = nullptr;
        Matrix4x4 parentMatrix;
        const Transform* above = nullptr;
        Matrix4x4 aboveMatrix;
    };

    // Entries of each list in one slice of the walk: a set costs a few hundred nanoseconds,
    // so a slice is worth handing to another worker.
    static constexpr size_t PER_SLICE = 512;
    static constexpr size_t BATCHES = 2 * MESH_KIND_COUNT;
    // How many instances a slice adds to each batch (see-through or not, by mesh kind), then
    // where in the batch its next one goes.
    struct Counts {
        std::array<uint32_t, BATCHES> count;
        std::array<uint32_t, BATCHES> next;
    };
    // One slice of the lists: the same range of each. Its lit outlines and glowing animators
    // by place in the range, fixed room for all: no list to grow while the walk runs.
    struct Slice {
        std::array<uint16_t, PER_SLICE> litOutlines;
        std::array<uint16_t, PER_SLICE> glowingAnimators;
        size_t lit = 0;
        size_t glowing = 0;
        Counts meshes;
        Counts sets;
    };

    // A slice of one MeshRows' rows, with its object's note (the glow an outline above gives).
    static constexpr size_t ROWS_PER_SLICE = 1024;
    struct RowSlice {
        const MeshRows* rows = nullptr;
        uint32_t begin = 0;
        uint32_t end = 0;
        float note = 0.0f;
        Counts counts;
    };

    WorldMatrices world_;
    std::vector<Slice> slices_;
    std::vector<RowSlice> rowSlices_;
    const Camera* camera_ = nullptr;
    double sceneTime_ = 0.0;
    std::vector<Label> labels_;
    std::vector<HealthBar> bars_;
    AudioDevice* audio_ = nullptr;
    SeaParams sea_;
    const SeaLook* seaLook_ = nullptr;  // this frame's, if a background set has one
};

}  // namespace dg
