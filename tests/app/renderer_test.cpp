/*
 * Renders small frames through the app's real OpenGL renderer and interface layer, reads the
 * pixels back and judges them by colour relations with wide margins, so lighting and font details
 * may vary. The GL tests share a fixture that opens a hidden offscreen window first, because the
 * renderer and the ImGui layer need its context; where no such window can be opened they are
 * skipped. In each of them the frame is drawn completely, then its statistics or back buffer are
 * inspected. The remaining tests need no window: they check canvas fitting, mesh geometry and
 * rich-text parsing as plain calculations.
 */
#include <epoxy/gl.h>
#include <gtest/gtest.h>
#include <imgui.h>
#include <stb/stb_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/gl_renderer.h"
#include "app/imgui_layer.h"
#include "app/meshes.h"
#include "app/rich_text.h"
#include "app/screenshot.h"
#include "app/window.h"
#include "pixels.h"

namespace dg {
namespace {

// A quarter of the 1080 x 1920 canvas on each side, which is why the interface test expects a
// canvas scale of 0.25. Changing the size also moves the hard-coded pixel rows used below.
constexpr int WIDTH = 270;
constexpr int HEIGHT = 480;

using test::Rgb;

// Fixes the row width to WIDTH, so it is valid only for a buffer read at that width. Coordinates
// are not checked; callers must stay inside WIDTH x HEIGHT.
Rgb PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    return test::PixelAt(rgba, WIDTH, x, y);
}

// Plain sum of the channels, from 0 (black) to 765 (white); thresholds in the tests are on that
// scale.
int Brightness(Rgb p) {
    return p.r + p.g + p.b;
}

// A small hidden window drawn through EGL without a display server.
class GlTest : public ::testing::Test {
protected:
    // The driver is chosen through the environment before the window is created, replacing any
    // value already set. A skip raised here keeps the test body from running, so the bodies can
    // use window_ without checking it.
    void SetUp() override {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        WindowOptions options;
        options.width = WIDTH;
        options.height = HEIGHT;
        options.hidden = true;
        options.vsync = false;
        std::string error;
        window_ = Window::Create(options, error);
        if (!window_) GTEST_SKIP() << "no OpenGL window here: " << error;
    }

    // Looks down from height 6 with a slope of 6/16 = 0.375. Half of the 60 degree view has a
    // tangent of 0.577, so the horizon lies at 240 * (1 - 0.375 / 0.577), about row 84 of 480.
    // Moving the eye, the target or the angle shifts the rows that the sky and sea checks sample.
    FrameParams CameraLookingAtOrigin(float time = 0.0f) const {
        FrameParams frame;
        const Vector3 eye{0.0f, 6.0f, -12.0f};
        // LookAt places the camera in the world; the view matrix goes the other way, from world to
        // camera, hence the inverse.
        frame.view = Matrix4x4::LookAt(eye, {0.0f, 0.0f, 4.0f}).Inverse();
        frame.projection = Matrix4x4::Perspective(60.0f, float(WIDTH) / HEIGHT, 0.3f, 1000.0f);
        frame.cameraPosition = eye;
        frame.framebufferWidth = WIDTH;
        frame.framebufferHeight = HEIGHT;
        // Background and fog share one colour, so the distant sea blends into the sky and both can
        // be compared with the same numbers.
        frame.background = frame.fogColor = {0.62f, 0.78f, 0.85f, 1.0f};
        frame.fogStart = 25.0f;
        frame.fogEnd = 110.0f;
        frame.time = time;
        return frame;
    }

    // Belongs to the fixture, so it outlives the renderers and layers that the test bodies hold as
    // locals and that release their GL objects while the context still exists.
    std::unique_ptr<Window> window_;
};

// Mixes two mesh kinds, opaque and see-through colours and the sea in one frame, to check batching
// by the draw-call count and the picture by sampled pixels.
TEST_F(GlTest, DrawsSkySeaAndLitInstancedBoxes) {
    std::string error;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;

    const Color red{0.9f, 0.1f, 0.1f, 1.0f};
    const Color grey{0.5f, 0.5f, 0.5f, 1.0f};
    renderer->BeginFrame(CameraLookingAtOrigin(3.7f));
    renderer->DrawSea(SeaParams{});
    // The one at the centre of view is red; two grey ones off to the sides, one flashing.
    renderer->Submit(MeshKind::Box, Vector3{0, 0, 4}, Quaternion::Euler(0, 30, 0),
                     Vector3{1.6f, 1.6f, 1.6f}, red);
    renderer->Submit(MeshKind::Box, Matrix4x4::TRS({-3, 0, 4}, Quaternion::Identity(), {1, 1, 1}),
                     grey);
    renderer->Submit(MeshKind::Box, Matrix4x4::TRS({3, 0, 4}, Quaternion::Identity(), {1, 1, 1}),
                     grey, 1.0f);
    renderer->Submit(MeshKind::Sphere, Vector3{0, 2.5f, 4}, Quaternion::Identity(),
                     Vector3{1, 1, 1}, Color{1.0f, 0.6f, 0.1f, 1.0f});
    // An alpha of 0.4 takes this sphere out of the opaque batch, which costs the fourth draw call.
    renderer->Submit(MeshKind::Sphere, Vector3{0, -1, 0}, Quaternion::Identity(), Vector3{1, 1, 1},
                     Color{1.0f, 1.0f, 1.0f, 0.4f});
    renderer->EndFrame();

    // Boxes in one call, opaque spheres in one, the sea, the see-through sphere.
    EXPECT_EQ(renderer->LastFrameStats().drawCalls, 4);
    // Three boxes and two spheres; the sea adds a draw call but no instance.
    EXPECT_EQ(renderer->LastFrameStats().instances, 5);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

    const std::vector<uint8_t> pixels = ReadBackBufferRgba(WIDTH, HEIGHT);
    // Stops the test if the read-back came up short, since the pixel lookups below index without
    // bounds checks.
    ASSERT_EQ(pixels.size(), size_t(WIDTH) * HEIGHT * 4);

    // Top rows: above the horizon, the background.
    for (int x : {0, WIDTH / 2, WIDTH - 1}) {
        const Rgb sky = PixelAt(pixels, x, 2);
        // The background colour in bytes: 0.62 * 255 = 158, 0.78 * 255 = 199 and 0.85 * 255 = 217.
        EXPECT_NEAR(sky.r, 158, 3);
        EXPECT_NEAR(sky.g, 199, 3);
        EXPECT_NEAR(sky.b, 217, 3);
    }
    // Just under the horizon (row 84 for this camera) the far sea has faded into the fog.
    const Rgb farSea = PixelAt(pixels, WIDTH / 2, 92);
    // A ray through row 92 from height 6 reaches height 0 more than 300 units away, well past
    // fogEnd at 110, so the fog colour is expected with a slightly wider tolerance than for the
    // sky.
    EXPECT_NEAR(farSea.r, 158, 6);
    EXPECT_NEAR(farSea.g, 199, 6);
    EXPECT_NEAR(farSea.b, 217, 6);
    // Lower middle: the sea near the camera, blue-green and darker than the sky.
    for (int y : {HEIGHT * 3 / 4, HEIGHT - 10}) {
        const Rgb sea = PixelAt(pixels, WIDTH / 4, y);
        EXPECT_GT(sea.g, sea.r + 30) << "y " << y;
        EXPECT_GT(sea.b, sea.r + 30) << "y " << y;
        // The sky sums to 574, so the near sea must stay below 424.
        EXPECT_LT(Brightness(sea), 158 + 199 + 217 - 150) << "y " << y;
    }
    // Centre: the red box, lit.
    const Rgb centre = PixelAt(pixels, WIDTH / 2, HEIGHT / 2);
    EXPECT_GT(centre.r, 120);
    EXPECT_LT(centre.g, centre.r / 2);
    EXPECT_LT(centre.b, centre.r / 2);

    // The flashing grey box is brighter than its twin on the other side.
    float lx = 0, ly = 0, rx = 0, ry = 0;
    // Projects the box centres instead of fixing pixel positions, so the samples follow the
    // camera. The two boxes share colour, size and distance and differ only in side and in the
    // last Submit argument.
    ASSERT_TRUE(ProjectToViewport(renderer->ViewProjection(), {-3, 0, 4}, WIDTH, HEIGHT, lx, ly));
    ASSERT_TRUE(ProjectToViewport(renderer->ViewProjection(), {3, 0, 4}, WIDTH, HEIGHT, rx, ry));
    const Rgb plain = PixelAt(pixels, int(lx), int(ly));
    const Rgb flashing = PixelAt(pixels, int(rx), int(ry));
    EXPECT_NEAR(plain.r, plain.b, 12);  // grey, i.e. we hit the box and not the sea
    EXPECT_GT(Brightness(flashing), Brightness(plain) + 120);

    // The PNG holds what the back buffer held.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("driftgrid_renderer_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    // Must come before anything else is drawn or swapped, because the file is compared with pixels
    // read from the same back buffer.
    ASSERT_TRUE(SaveScreenshotPng(path, WIDTH, HEIGHT, error)) << error;
    int w = 0, h = 0, channels = 0;
    stbi_uc* loaded = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(w, WIDTH);
    EXPECT_EQ(h, HEIGHT);
    // Loading with four channels forced gives the same layout as the read-back, so this compares
    // row order and alpha as well as colour.
    EXPECT_TRUE(std::equal(pixels.begin(), pixels.end(), loaded));
    stbi_image_free(loaded);

    // The folder "missing" is never created, so the save has to fail and give a reason.
    EXPECT_FALSE(SaveScreenshotPng((dir / "missing" / "x.png").string(), WIDTH, HEIGHT, error));
    EXPECT_FALSE(error.empty());
    std::filesystem::remove_all(dir);
}

TEST_F(GlTest, BatchesGrowPastTheirInitialCapacity) {
    std::string error;
    std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
    ASSERT_TRUE(renderer) << error;
    // The second frame repeats the load on buffers that have already grown, and shows that the
    // counts start afresh: 3000 again, not 6000.
    for (int frame = 0; frame < 2; ++frame) {
        renderer->BeginFrame(CameraLookingAtOrigin());
        for (int i = 0; i < 3000; ++i) {
            // Lays the cones out in 50 rows of 60, half a unit apart; i = 61 gives x = -14.5 and z
            // = 0.5.
            const float x = float(i % 60) * 0.5f - 15.0f, z = float(i / 60) * 0.5f;
            renderer->Submit(MeshKind::Cone, Vector3{x, 0, z}, Quaternion::Identity(),
                             Vector3{0.3f, 0.3f, 0.3f}, Color{0.2f, 0.8f, 0.2f, 1.0f});
        }
        renderer->EndFrame();
        EXPECT_EQ(renderer->LastFrameStats().drawCalls, 1);
        EXPECT_EQ(renderer->LastFrameStats().instances, 3000);
    }
}

TEST_F(GlTest, InterfaceDrawsTextAndSurvivesAMissingFont) {
    std::string error;
    {
        // The inner scope destroys this layer before the second one is created on the same window.
        std::unique_ptr<ImGuiLayer> layer = ImGuiLayer::Create(*window_, error);
        ASSERT_TRUE(layer) << error;
        EXPECT_TRUE(layer->HasTrueTypeFont());
        EXPECT_FLOAT_EQ(layer->Canvas().scale, 0.25f);

        std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(error);
        ASSERT_TRUE(renderer) << error;
        FrameParams frame = CameraLookingAtOrigin();
        // Black behind the text, so bright pixels can only come from the glyphs.
        frame.background = {0, 0, 0, 1};
        renderer->BeginFrame(frame);
        renderer->EndFrame();

        // Interface drawing has to sit between NewFrame and Render, and comes after the renderer's
        // frame so that it lands on top.
        layer->NewFrame();
        // Canvas (540, 960) with a centred pivot is pixel (135, 240), and size 200 becomes 50
        // pixels at scale 0.25. The unfinished colour tag at the end must not upset the drawing.
        DrawRichText(ImGui::GetForegroundDrawList(), *layer, "<size=200>HI</size> <color=bad",
                     {540, 960}, 120, Color{1, 1, 1, 1}, {0.5f, 0.5f});
        layer->Render();
        const std::vector<uint8_t> pixels = ReadBackBufferRgba(WIDTH, HEIGHT);
        int lit = 0;
        // Rows 210 to 269 around the middle; a sum above 600 counts only nearly white pixels.
        for (int y = HEIGHT / 2 - 30; y < HEIGHT / 2 + 30; ++y) {
            for (int x = 0; x < WIDTH; ++x)
                lit += Brightness(PixelAt(pixels, x, y)) > 600;
        }
        EXPECT_GT(lit, 100) << "no text drawn";

        const Vector2 one = MeasureRichText(*layer, "HI", 100);
        const Vector2 two = MeasureRichText(*layer, "HI\n<size=50>HI</size>", 100);
        EXPECT_GT(one.x, 0.0f);
        // The width is that of the widest line, and the smaller second line does not widen it. The
        // height adds each line's own size: 100 + 50 = 150.
        EXPECT_FLOAT_EQ(two.x, one.x);
        EXPECT_FLOAT_EQ(two.y, 150.0f);
    }
    const std::filesystem::path junk = std::filesystem::temp_directory_path() /
                                       ("driftgrid_not_a_font_" + std::to_string(getpid()));
    { std::ofstream(junk) << "this is no font"; }
    ImGuiLayerOptions missing;
    // Two different failures are covered: a path that does not exist and a file that opens but
    // cannot be parsed as a font. Creation must still succeed, without a TrueType font.
    missing.fontPath = "/nonexistent/font.ttf";
    missing.titleFontPath = junk.string();  // exists, but is no font
    std::unique_ptr<ImGuiLayer> layer = ImGuiLayer::Create(*window_, error, missing);
    ASSERT_TRUE(layer) << error;
    EXPECT_FALSE(layer->HasTrueTypeFont());
    layer->NewFrame();
    // No pixels are examined here; getting through drawing and rendering with the fallback is the
    // check.
    DrawRichText(ImGui::GetForegroundDrawList(), *layer, "still <color=red>fine</color>", {10, 10},
                 48, Color{1, 1, 1, 1});
    layer->Render();
    std::filesystem::remove(junk);
}

TEST(CanvasTransformTest, FitsThePortraitCanvasCentred) {
    struct Case {
        float width, height, scale, offsetX, offsetY;
    };
    const Case cases[] = {
        {540, 960, 0.5f, 0, 0},             // same shape
        {1080, 1920, 1, 0, 0},              // reference size
        {1920, 1080, 0.5625f, 656.25f, 0},  // landscape: bars left and right
        {540, 1200, 0.5f, 0, 120},          // taller: bars top and bottom
    };
    // The smaller of the two side ratios wins and the rest is split evenly. For 1920 x 1080 that
    // is min(1.78, 0.5625), the canvas is 607.5 wide, and (1920 - 607.5) / 2 = 656.25 remains on
    // each side.
    for (const Case& c : cases) {
        const CanvasTransform t = CanvasTransform::Fit(c.width, c.height);
        EXPECT_FLOAT_EQ(t.scale, c.scale) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(t.offsetX, c.offsetX) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(t.offsetY, c.offsetY) << c.width << "x" << c.height;
        // The canvas's far corner must lie as far from the window's far edges as the origin does
        // from the near ones, which proves the centring.
        const Vector2 corner = t.ToScreen({1080, 1920});
        EXPECT_FLOAT_EQ(corner.x, c.width - c.offsetX);
        EXPECT_FLOAT_EQ(corner.y, c.height - c.offsetY);
        const Vector2 back = t.ToCanvas(t.ToScreen({300, 700}));
        EXPECT_NEAR(back.x, 300, 1e-3);
        EXPECT_NEAR(back.y, 700, 1e-3);
    }
    // A scale of zero could not be inverted to map the pointer back to the canvas, so an empty
    // window yields 1.
    EXPECT_FLOAT_EQ(CanvasTransform::Fit(0, 0).scale, 1.0f);  // minimised window
}

TEST(MeshesTest, EveryShapeIsWellFormedAndFacesOutward) {
    // Casting the counter relies on the mesh kinds being numbered from 0 without gaps.
    for (int k = 0; k < MESH_KIND_COUNT; ++k) {
        const MeshKind kind = static_cast<MeshKind>(k);
        const MeshData mesh = BuildMesh(kind);
        ASSERT_FALSE(mesh.vertices.empty()) << k;
        ASSERT_EQ(mesh.indices.size() % 3, 0u) << k;
        for (const MeshVertex& v : mesh.vertices) {
            // Shapes fit a unit cube centred on the origin, so the scale given to Submit bounds
            // their full size, not their half size.
            EXPECT_LE(std::fabs(v.px), 0.5f + 1e-5f) << k;
            EXPECT_LE(std::fabs(v.py), 0.5f + 1e-5f) << k;
            EXPECT_LE(std::fabs(v.pz), 0.5f + 1e-5f) << k;
            EXPECT_NEAR(v.nx * v.nx + v.ny * v.ny + v.nz * v.nz, 1.0f, 1e-4f) << k;
        }
        // Only for these solids must each face point away from the origin; another shape may
        // rightly have faces turned toward it, so it gets just the comparison with its vertex
        // normals.
        const bool convex = kind == MeshKind::Box || kind == MeshKind::Sphere ||
                            kind == MeshKind::Cylinder || kind == MeshKind::Cone;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            ASSERT_LT(mesh.indices[i + 2], mesh.vertices.size()) << k;
            const MeshVertex& a = mesh.vertices[mesh.indices[i]];
            const MeshVertex& b = mesh.vertices[mesh.indices[i + 1]];
            const MeshVertex& c = mesh.vertices[mesh.indices[i + 2]];
            // The cross product of two edges gives the direction set by the index order; its
            // length is zero when the triangle has no area.
            const Vector3 face = Vector3::Cross({b.px - a.px, b.py - a.py, b.pz - a.pz},
                                                {c.px - a.px, c.py - a.py, c.pz - a.pz});
            EXPECT_GT(face.SqrMagnitude(), 0.0f) << "degenerate triangle in kind " << k;
            // Sums rather than averages, here and for the centroid, since only the sign of the dot
            // product matters.
            const Vector3 normal{a.nx + b.nx + c.nx, a.ny + b.ny + c.ny, a.nz + b.nz + c.nz};
            EXPECT_GT(Vector3::Dot(face, normal), 0.0f) << k;
            if (convex) {
                const Vector3 centroid{a.px + b.px + c.px, a.py + b.py + c.py, a.pz + b.pz + c.pz};
                EXPECT_GT(Vector3::Dot(face, centroid), 0.0f) << "inward face in kind " << k;
            }
        }
    }
    const MeshData grid = BuildSeaGrid(8, 100);
    // Eight cells per side need 9 * 9 = 81 vertices, and two triangles per cell make six indices.
    // The second argument is the half extent: the grid runs from -100 to 100.
    EXPECT_EQ(grid.vertices.size(), 81u);
    EXPECT_EQ(grid.indices.size(), 8u * 8u * 6u);
    EXPECT_FLOAT_EQ(grid.vertices.front().px, -100.0f);
    EXPECT_FLOAT_EQ(grid.vertices.back().pz, 100.0f);
}

TEST(RichTextTest, SplitsTaggedTextIntoRuns) {
    // A size of 0 means that no size tag applies, and the colour counts only when hasColor is set.
    struct Expected {
        std::string text;
        float size;
        bool hasColor;
        Color color;
    };
    const Color red{1, 0, 0, 1};
    const Color yellow{1, 1, 0, 1};
    const Color white{1, 1, 1, 1};
    const Color orange{1, 165.0f / 255, 0, 1};
    const Color hex{1, 0x80 / 255.0f, 0, 1};
    const Color none{};
    struct Case {
        std::string input;
        std::vector<Expected> runs;
    };
    // Size and colour are tracked separately, so in the crossed case closing the size returns it
    // to 0 while red stays on "b". Hex colours are accepted with three or six digits; five digits
    // leave the tag as literal text.
    const Case cases[] = {
        {"plain", {{"plain", 0, false, none}}},
        {"", {}},
        {"a<size=60>big</size>b",
         {{"a", 0, false, none}, {"big", 60, false, none}, {"b", 0, false, none}}},
        {"<color=red>x</color><color=YELLOW>y</color>",
         {{"x", 0, true, red}, {"y", 0, true, yellow}}},
        {"<size=40><color=orange>n</color>m</size>",
         {{"n", 40, true, orange}, {"m", 40, false, none}}},
        {"<color=#FF8000>h</color>", {{"h", 0, true, hex}}},
        {"<color=\"white\">q</color>", {{"q", 0, true, white}}},
        {"<color=#f00>s</color>", {{"s", 0, true, red}}},
        // Same style on both sides of a tag pair merges.
        {"a<color=red></color>b", {{"ab", 0, false, none}}},
        // Left open: applies to the end.
        {"<size=30>open", {{"open", 30, false, none}}},
        // Not tags: drawn as written.
        {"<b>bold</b>", {{"<b>bold</b>", 0, false, none}}},
        {"<size=abc>x", {{"<size=abc>x", 0, false, none}}},
        {"<size=-5>x", {{"<size=-5>x", 0, false, none}}},
        {"<size=>x", {{"<size=>x", 0, false, none}}},
        {"<color=nocolor>x", {{"<color=nocolor>x", 0, false, none}}},
        {"<color=#12345>x", {{"<color=#12345>x", 0, false, none}}},
        {"a</size>b", {{"a</size>b", 0, false, none}}},
        {"1 < 2 <size=20", {{"1 < 2 <size=20", 0, false, none}}},
        {"<<size=20>>", {{"<", 0, false, none}, {">", 20, false, none}}},
        // Crossed tags: closing the outer one leaves the inner one's own effect.
        {"<size=10><color=red>a</size>b</color>c",
         {{"a", 10, true, red}, {"b", 0, true, red}, {"c", 0, false, none}}},
        {"line<color=red>\nnext", {{"line", 0, false, none}, {"\nnext", 0, true, red}}},
    };
    for (const Case& c : cases) {
        const std::vector<RichTextRun> runs = ParseRichText(c.input);
        // Fatal on purpose: the loop below indexes both lists by the same position.
        ASSERT_EQ(runs.size(), c.runs.size()) << c.input;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].text, c.runs[i].text) << c.input;
            EXPECT_FLOAT_EQ(runs[i].size, c.runs[i].size) << c.input;
            EXPECT_EQ(runs[i].hasColor, c.runs[i].hasColor) << c.input;
            if (c.runs[i].hasColor) {
                EXPECT_EQ(runs[i].color, c.runs[i].color) << c.input;
            }
        }
    }
}

}  // namespace
}  // namespace dg
