#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/instance_batches.h"
#include "app/meshes.h"
#include "platform/math/color.h"
#include "platform/math/matrix4x4.h"
#include "platform/math/quaternion.h"
#include "platform/math/vector3.h"

namespace dg {

// Everything a frame's drawing depends on. The view matrix is the inverse of the camera's TRS
// (left-handed, looking down +z); the projection comes from Matrix4x4::Perspective.
struct FrameParams {
    Matrix4x4 view;
    Matrix4x4 projection;
    Vector3 cameraPosition;
    // The window's drawable size (Window::GetDrawableSize), and where in it to draw, in
    // pixels from the bottom-left. The whole framebuffer is cleared to the background colour
    // first, so letterbox bars take that colour. A viewport of width or height 0 is the whole
    // framebuffer.
    int framebufferWidth = 0;
    int framebufferHeight = 0;
    int viewportX = 0;
    int viewportY = 0;
    int viewportWidth = 0;
    int viewportHeight = 0;
    Color background{0.55f, 0.72f, 0.78f, 1.0f};
    Color fogColor{0.55f, 0.72f, 0.78f, 1.0f};
    float fogStart = 30.0f;  // world units from the camera
    float fogEnd = 120.0f;
    Vector3 lightDirection{0.35f, -0.85f, 0.4f};  // the way the light travels
    Color lightColor{0.68f, 0.66f, 0.6f, 1.0f};
    Color ambientColor{0.38f, 0.42f, 0.46f, 1.0f};
    float time = 0.0f;  // seconds; drives the waves
};

struct SeaParams {
    float height = -1.6f;
    float amplitude = 0.18f;      // wave height in world units
    float normalStrength = 1.3f;  // how strongly the waves tilt the shading
    Color deepColor{0.04f, 0.26f, 0.33f, 1.0f};
    Color crestColor{0.2f, 0.5f, 0.52f, 1.0f};
    float halfExtent = 600.0f;  // the grid reaches this far from the camera
};

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
};

// Draws procedural meshes, instanced: Submit (or writing into Batches()) collects per-mesh
// instance arrays (InstanceBatches, the CPU side, usable without OpenGL), EndFrame issues
// one glDrawElementsInstanced per mesh kind for the opaque ones, then the sea, then one per
// mesh kind for the transparent ones (colour alpha < 1), blended and sorted far to near.
//
// Emissive (0..1) lifts an instance toward a bright unlit flash with a white rim: 1 for a hit
// blink, a little for a glow.
//
// Needs a current OpenGL 3.3 context for its whole life.
class GlRenderer {
public:
    static std::unique_ptr<GlRenderer> Create(std::string& error);
    ~GlRenderer();

    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void BeginFrame(const FrameParams& params);
    void Submit(MeshKind mesh, const Matrix4x4& model, Color color, float emissive = 0.0f);
    void Submit(MeshKind mesh, Vector3 position, Quaternion rotation, Vector3 scale, Color color,
                float emissive = 0.0f);
    // Draws the sea this frame (once; the last call wins).
    void DrawSea(const SeaParams& params);
    void EndFrame();

    const RenderStats& LastFrameStats() const { return stats_; }
    // This frame's instances, cleared by BeginFrame, drawn by EndFrame.
    InstanceBatches& Batches() { return batches_; }

    // The view-projection of the frame begun last.
    const Matrix4x4& ViewProjection() const { return viewProjection_; }

private:
    GlRenderer() = default;

    struct MeshBuffers {
        unsigned vao = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        unsigned instanceBuffer = 0;
        int indexCount = 0;
        size_t instanceCapacity = 0;  // of instanceBuffer, in instances
    };

    struct Program {
        unsigned id = 0;
        int viewProjection = -1, cameraPosition = -1, lightDirection = -1, lightColor = -1,
            ambientColor = -1, fogColor = -1, fogRange = -1;
        // Sea only.
        int gridOffset = -1, seaHeight = -1, amplitude = -1, time = -1, fadeDistance = -1,
            deepColor = -1, crestColor = -1, normalStrength = -1;
    };

    bool Init(std::string& error);
    void SetFrameUniforms(const Program& program) const;
    void DrawBatch(MeshKind mesh, const std::vector<MeshInstance>& instances);
    void DrawSeaNow();

    std::array<MeshBuffers, MESH_KIND_COUNT> meshes_{};
    InstanceBatches batches_;
    MeshBuffers sea_{};
    int seaCells_ = 0;
    float seaHalfExtent_ = 0.0f;
    Program meshProgram_;
    Program seaProgram_;

    FrameParams frame_;
    Matrix4x4 viewProjection_;
    SeaParams seaParams_;
    bool seaRequested_ = false;
    RenderStats stats_;
    RenderStats current_;
};

// Projects a world point to viewport pixels with the origin at the top-left. False when the
// point is behind the camera.
bool ProjectToViewport(const Matrix4x4& viewProjection, Vector3 world, float viewportWidth,
                       float viewportHeight, float& x, float& y);

}  // namespace dg
