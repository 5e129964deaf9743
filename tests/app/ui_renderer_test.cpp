#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/gl_renderer.h"
#include "app/imgui_layer.h"
#include "app/input_mapping.h"
#include "app/scene_renderer.h"
#include "app/screenshot.h"
#include "app/ui_renderer.h"
#include "app/window.h"
#include "pixels.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"

namespace dg {
namespace {

constexpr int WIDTH = 270;  // a quarter of the canvas
constexpr int HEIGHT = 480;

using test::Rgb;

Rgb PixelAt(const std::vector<uint8_t>& rgba, int x, int y) {
    return test::PixelAt(rgba, WIDTH, x, y);
}

// A menu over the world: a red "START" button low in the middle, a level bar across the top,
// a toggle, and a world label over a box at the origin.
TEST(UiRendererTest, DrawsWidgetsOverTheWorldAndRoutesTapsToButtons) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowOptions options;
    options.width = WIDTH;
    options.height = HEIGHT;
    options.hidden = true;
    options.vsync = false;
    std::string error;
    std::unique_ptr<Window> window = Window::Create(options, error);
    if (!window) GTEST_SKIP() << "no OpenGL window here: " << error;
    std::unique_ptr<GlRenderer> gl = GlRenderer::Create(error);
    ASSERT_TRUE(gl) << error;
    std::unique_ptr<ImGuiLayer> layer = ImGuiLayer::Create(*window, error);
    ASSERT_TRUE(layer) << error;

    Engine engine;
    engine.RegisterScene("Menu", nullptr);
    engine.LoadScene(0);
    Scene& scene = *engine.ActiveScene();
    GameObject& cam = scene.CreateObject("Camera");
    cam.transform().SetPosition({0, 30, -18});
    cam.transform().LookAt(Vector3::Zero());
    cam.AddComponent<Camera>();
    scene.CreateObject("Box").AddComponent<MeshRenderer>(RenderShape::Box, Color::White(),
                                                         Vector3{4, 1, 4});
    GameObject& label = scene.CreateObject("Popup");
    label.transform().SetPosition({0, 1, 0});
    label.AddComponent<Text>("<color=yellow>123</color>", 80.0f);

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<Canvas>();
    GameObject& bar = scene.CreateObject("Level", &canvas.transform());
    auto& barRect =
        bar.AddComponent<RectTransform>(Vector2{0.5f, 1}, Vector2{0, -100}, Vector2{900, 60});
    (void)barRect;
    auto& slider = bar.AddComponent<Slider>();
    slider.SetMaxValue(10);
    slider.SetValue(5);
    slider.fillColor = Color::Green();
    GameObject& start = scene.CreateObject("Start", &canvas.transform());
    start.AddComponent<RectTransform>(Vector2{0.5f, 0}, Vector2{0, 400}, Vector2{600, 160});
    start.AddComponent<Image>(Color{0.9f, 0.15f, 0.1f, 1.0f});
    auto& button = start.AddComponent<Button>();
    int clicks = 0;
    button.onClick.Add([&] { ++clicks; });
    GameObject& caption = scene.CreateObject("Caption", &start.transform());
    caption.AddComponent<RectTransform>().StretchToParent();
    caption.AddComponent<Text>("START", 72.0f);
    GameObject& vib = scene.CreateObject("Vibration", &canvas.transform());
    vib.AddComponent<RectTransform>(Vector2{0.5f, 0.5f}, Vector2{0, -300}, Vector2{400, 120});
    vib.AddComponent<Toggle>().SetIsOnWithoutNotify(true);

    InputMapper input(engine);
    const DrawableSize size = window->GetWindowSize();
    input.SetMapping(ScreenMapping::ForWindow(float(size.width), float(size.height)));
    const ScreenMapping& mapping = input.Mapping();
    SceneRenderer sceneRenderer;
    UiRenderer uiRenderer;
    const auto draw = [&] {
        sceneRenderer.Draw(&scene, *gl, window->GetDrawableSize(), mapping, 0.0f);
        layer->NewFrame();
        sceneRenderer.DrawLabels(*layer, mapping);
        uiRenderer.Draw(&scene, *layer, mapping, input.Interface());
        uiRenderer.DrawJoystick(engine.joystick(), mapping);
        layer->Render();
    };
    draw();
    const std::vector<uint8_t> pixels = ReadBackBufferRgba(WIDTH, HEIGHT);
    if (const char* keep = std::getenv("DRIFTGRID_KEEP_SHOT")) {
        SaveScreenshotPng(keep, WIDTH, HEIGHT, error);
    }

    // The button: canvas (540, 1920 - 400) with y down is window (135, 380).
    const Rgb red = PixelAt(pixels, 135 - 60, 380);
    EXPECT_GT(red.r, 180);
    EXPECT_LT(red.g, 80);
    // The bar: left half filled green, right half the dark track.
    const Rgb filled = PixelAt(pixels, 135 - 60, 25);
    const Rgb track = PixelAt(pixels, 135 + 60, 25);
    EXPECT_GT(filled.g, 200);
    EXPECT_LT(filled.r, 80);
    EXPECT_LT(track.g, filled.g - 100);
    // The box at the origin is drawn in the world under the label, at the screen centre.
    const Rgb box = PixelAt(pixels, 152, 252);
    EXPECT_GT(box.r + box.g + box.b, 500);
    // The label over it: some yellow pixels near the centre.
    int yellow = 0;
    for (int y = 200; y < 250; ++y) {
        for (int x = 110; x < 160; ++x) {
            const Rgb p = PixelAt(pixels, x, y);
            yellow += p.r > 200 && p.g > 200 && p.b < 120;
        }
    }
    EXPECT_GT(yellow, 10);

    // A tap on the button clicks it and never reaches the game's pointer (no joystick).
    const Vector2 onButton = mapping.WindowToScreen({135, 380});
    input.PointerDown(onButton);
    engine.Tick(1.0f / 60.0f);
    EXPECT_FALSE(engine.input().PointerHeld());
    EXPECT_FALSE(engine.joystick().Visible());
    draw();  // pressed look
    input.PointerUp(onButton);
    EXPECT_EQ(clicks, 1);
    // Off the widgets the pointer is the game's: the joystick appears.
    input.PointerDown(mapping.WindowToScreen({135, 300}));
    engine.Tick(1.0f / 60.0f);
    EXPECT_TRUE(engine.joystick().Visible());
    input.PointerUp(mapping.WindowToScreen({135, 300}));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace dg
