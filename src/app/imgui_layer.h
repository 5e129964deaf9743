#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/math/color.h"
#include "platform/math/vector2.h"

struct ImFont;
struct ImDrawList;
union SDL_Event;

namespace dg {

class Window;

// The portrait reference canvas fitted into the window: uniformly scaled to fit, centred,
// with bars on the long side (letterbox or pillarbox). Screen units are the window's
// (what ImGui and SDL mouse events use), origin top-left, y down, like the canvas.
struct CanvasTransform {
    float canvasWidth = 1080.0f;
    float canvasHeight = 1920.0f;
    float scale = 1.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;

    static CanvasTransform Fit(float screenWidth, float screenHeight, float canvasWidth = 1080.0f,
                               float canvasHeight = 1920.0f);
    Vector2 ToScreen(Vector2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + canvas.y * scale};
    }
    Vector2 ToCanvas(Vector2 screen) const {
        return {(screen.x - offsetX) / scale, (screen.y - offsetY) / scale};
    }
};

struct ImGuiLayerOptions {
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::string titleFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    // Text heights on the canvas the three fonts are made for; drawn sizes in between scale
    // the nearest one.
    float smallSize = 32.0f;
    float bodySize = 48.0f;
    float titleSize = 96.0f;
};

// Dear ImGui on the window's GL context, with the SDL2 and OpenGL3 backends. Fonts are
// rasterised for the canvas scale of the moment and rebuilt when the window size changes a
// lot, so text stays sharp. A missing font file falls back to ImGui's built-in font.
class ImGuiLayer {
public:
    static std::unique_ptr<ImGuiLayer> Create(Window& window, std::string& error,
                                              const ImGuiLayerOptions& options = {});
    ~ImGuiLayer();

    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    // Feeds an event to ImGui. True when ImGui wants this kind of input for itself (the
    // pointer is over an ImGui window or a text field has focus).
    bool ProcessEvent(const SDL_Event& event);

    // Starts an interface frame: refits the canvas to the window and begins ImGui's frame.
    void NewFrame();
    // Finishes the frame and draws it over whatever the renderer drew.
    void Render();

    const CanvasTransform& Canvas() const { return canvas_; }
    // The font made for text of about this height on the canvas.
    ImFont* FontForCanvasSize(float canvasSize) const;
    // False when the DejaVu files were missing and ImGui's built-in font stands in.
    bool HasTrueTypeFont() const { return hasTrueType_; }

private:
    ImGuiLayer(Window& window, const ImGuiLayerOptions& options)
        : window_(window), options_(options) {}
    void BuildFonts(float scale);

    Window& window_;
    ImGuiLayerOptions options_;
    CanvasTransform canvas_;
    float fontScale_ = 0.0f;  // the canvas scale the fonts were made for
    ImFont* small_ = nullptr;
    ImFont* body_ = nullptr;
    ImFont* title_ = nullptr;
    bool hasTrueType_ = false;
    bool contextCreated_ = false;
    bool sdlBackend_ = false;
    bool glBackend_ = false;
};

// Draws text with inline <size=N> and <color=NAME> tags (see ParseRichText) on the canvas.
// position is a canvas point and pivot says which point of the text's box sits there:
// (0, 0) top-left, (0.5, 0.5) centre, (1, 1) bottom-right. Sizes are canvas units; a tag's
// colour replaces the base colour's rgb, its alpha multiplies the base alpha. Lines break at
// '\n'; each line is aligned by pivot.x. Draws onto drawList (e.g. the foreground list).
void DrawRichText(ImDrawList* drawList, const ImGuiLayer& layer, std::string_view text,
                  Vector2 position, float baseSize, Color baseColor, Vector2 pivot = {0.0f, 0.0f});
// The canvas size of the text's box as DrawRichText lays it out.
Vector2 MeasureRichText(const ImGuiLayer& layer, std::string_view text, float baseSize);

}  // namespace dg
