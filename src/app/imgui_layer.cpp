/*
 * Fits a portrait canvas into the window, runs Dear ImGui frames over it and draws tagged text in
 * canvas units. NewFrame refits the canvas and rebuilds the font atlas when the scale has moved
 * far enough; Render then draws what was issued in between. Rich text goes through LayOut, which
 * cuts parsed runs into pieces and lines; drawing and measuring share it, so a measured box
 * matches the drawn one. Positions become screen units only when a piece is handed to the draw
 * list.
 */
#include "app/imgui_layer.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <fstream>
#include <vector>

#include "app/rich_text.h"
#include "app/window.h"

namespace dg {

namespace {

// Latin-1 plus punctuation, arrows, shapes and a few symbols the interface uses as icons.
const ImWchar GLYPH_RANGES[] = {
    0x0020, 0x00FF, 0x2010, 0x2044, 0x2190, 0x21FF, 0x2212, 0x2212, 0x25A0, 0x25FF,
    0x2605, 0x2606, 0x2620, 0x2620, 0x2665, 0x2665, 0x26A1, 0x26A1, 0,
};

// ImGui aborts on a font file it cannot read or parse, so look before it does.
bool LooksLikeTrueTypeFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    unsigned char magic[4] = {};
    if (!file.read(reinterpret_cast<char*>(magic), 4)) return false;
    // Just the first four bytes decide, so an OpenType file with CFF outlines, which starts with
    // "OTTO", is turned down and counts as no font.
    const bool trueType =
        magic[0] == 0x00 && magic[1] == 0x01 && magic[2] == 0x00 && magic[3] == 0x00;
    const bool appleTrueType =
        magic[0] == 't' && magic[1] == 'r' && magic[2] == 'u' && magic[3] == 'e';
    return trueType || appleTrueType;
}

ImU32 ToImColor(Color c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
               std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)));
}

// A stretch of text with one font, size and colour and no line break in it. The text is a view, so
// a piece must not outlive the runs it was cut from.
struct Piece {
    std::string_view text;
    ImFont* font;
    float size;   // canvas units
    float width;  // canvas units
    float ascent;
    Color color;
};

// A range of neighbouring entries in Layout::pieces, from first up to first + count. A blank line
// has count 0 but still a height.
struct Line {
    size_t first = 0;
    size_t count = 0;
    float width = 0.0f;
    float height = 0.0f;
    float ascent = 0.0f;
};

// The runs must be in place before the pieces are made and stay unchanged after, or the views
// could point at moved or freed text.
struct Layout {
    std::vector<RichTextRun> runs;  // owns the text the pieces point into
    std::vector<Piece> pieces;
    std::vector<Line> lines;
    float width = 0.0f;
    float height = 0.0f;
};

// Cuts each run at its newlines. A run without one leaves its line open for the next run, so a
// colour change in mid-line does not break the line. Expects an empty layout, since lines and
// height are added to what is there.
void LayOut(const ImGuiLayer& layer, std::string_view text, float baseSize, Color baseColor,
            Layout& layout) {
    layout.runs = ParseRichText(text);
    // Text is measured at its on-screen size and divided back to canvas units, so widths agree
    // with what is drawn at that size. The floor keeps that division finite.
    const float scale = std::max(layer.Canvas().scale, 1e-4f);
    Line line;
    const auto closeLine = [&]() {
        // A line without pieces takes the base size as its height: "A\n\nB" at size 40 gives three
        // lines and a height of 120.
        if (line.count == 0 && line.height == 0.0f) {
            line.height = baseSize;
            if (ImFont* font = layer.FontForCanvasSize(baseSize)) {
                line.ascent = font->Ascent / font->FontSize * baseSize;
            }
        }
        layout.width = std::max(layout.width, line.width);
        layout.height += line.height;
        layout.lines.push_back(line);
        line = Line{};
        line.first = layout.pieces.size();
    };
    for (const RichTextRun& run : layout.runs) {
        const float size = run.size > 0.0f ? run.size : baseSize;
        Color color = baseColor;
        if (run.hasColor)
            color = {run.color.r, run.color.g, run.color.b, run.color.a * baseColor.a};
        ImFont* font = layer.FontForCanvasSize(size);
        std::string_view rest = run.text;
        while (true) {
            const size_t newline = rest.find('\n');
            const std::string_view part = rest.substr(0, newline);
            if (!part.empty() && font != nullptr) {
                // FLT_MAX and a wrap width of 0 switch off clipping and wrapping, so text breaks
                // only at newlines.
                const float width = font->CalcTextSizeA(size * scale, FLT_MAX, 0.0f, part.data(),
                                                        part.data() + part.size())
                                        .x /
                                    scale;
                // Ascent grows in proportion to size: a font made at 48 with ascent 36 has its
                // baseline 18 below the top when drawn at 24.
                const float ascent = font->Ascent / font->FontSize * size;
                layout.pieces.push_back({part, font, size, width, ascent, color});
                ++line.count;
                line.width += width;
                line.height = std::max(line.height, size);
                line.ascent = std::max(line.ascent, ascent);
            }
            if (newline == std::string_view::npos) break;
            closeLine();
            rest = rest.substr(newline + 1);
        }
    }
    // The last line has no newline to close it. Text that ends in a newline gets a further blank
    // line here, which counts towards the height.
    closeLine();
}

}  // namespace

// The smaller ratio wins, so the whole canvas fits. A 1920 x 1080 window with the default canvas
// gives scale 0.5625, a canvas 607.5 wide and bars of 656.25 on the left and right.
CanvasTransform CanvasTransform::Fit(float screenWidth, float screenHeight, float canvasWidth,
                                     float canvasHeight) {
    CanvasTransform t;
    t.canvasWidth = canvasWidth;
    t.canvasHeight = canvasHeight;
    // Without a usable size the scale stays 1 and not 0, because ToCanvas divides by it.
    if (screenWidth <= 0.0f || screenHeight <= 0.0f || canvasWidth <= 0.0f ||
        canvasHeight <= 0.0f) {
        t.scale = 1.0f;
        return t;
    }
    t.scale = std::min(screenWidth / canvasWidth, screenHeight / canvasHeight);
    t.offsetX = 0.5f * (screenWidth - canvasWidth * t.scale);
    t.offsetY = 0.5f * (screenHeight - canvasHeight * t.scale);
    return t;
}

// Each flag is set as soon as its step has succeeded. When a later step fails, the returning
// unique_ptr destroys the layer, and the destructor undoes only what was started.
std::unique_ptr<ImGuiLayer> ImGuiLayer::Create(Window& window, std::string& error,
                                               const ImGuiLayerOptions& options) {
    std::unique_ptr<ImGuiLayer> layer(new ImGuiLayer(window, options));
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    layer->contextCreated_ = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;

    ImGui::StyleColorsDark();
    ImGuiStyle& style = ImGui::GetStyle();
    style.WindowRounding = 12.0f;
    style.FrameRounding = 10.0f;
    style.GrabRounding = 10.0f;
    style.WindowBorderSize = 0.0f;

    if (!ImGui_ImplSDL2_InitForOpenGL(window.Handle(), window.GlContext())) {
        error = "cannot start the interface's SDL2 backend";
        return nullptr;
    }
    layer->sdlBackend_ = true;
    if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
        error = "cannot start the interface's OpenGL3 backend";
        return nullptr;
    }
    layer->glBackend_ = true;

    const DrawableSize size = window.GetWindowSize();
    layer->canvas_ =
        CanvasTransform::Fit(static_cast<float>(size.width), static_cast<float>(size.height));
    layer->BuildFonts(layer->canvas_.scale);
    return layer;
}

// Runs in the reverse order of Create: the backends keep their state in the ImGui context, so the
// context goes last.
ImGuiLayer::~ImGuiLayer() {
    if (glBackend_) ImGui_ImplOpenGL3_Shutdown();
    if (sdlBackend_) ImGui_ImplSDL2_Shutdown();
    if (contextCreated_) ImGui::DestroyContext();
}

// Clear destroys the old fonts, so an ImFont pointer fetched before a rebuild must not be used
// after it. Must run outside an ImGui frame, while the atlas is not in use.
void ImGuiLayer::BuildFonts(float scale) {
    ImGuiIO& io = ImGui::GetIO();
    io.Fonts->Clear();
    const bool haveBody = LooksLikeTrueTypeFile(options_.fontPath);
    const bool haveTitle = LooksLikeTrueTypeFile(options_.titleFontPath);
    hasTrueType_ = haveBody;
    const auto add = [&](const std::string& path, bool available, float canvasSize) {
        ImFontConfig config;
        // Whole pixels and at least 8: at scale 0.5625 a canvas size of 32 becomes 18 and 96
        // becomes 54.
        config.SizePixels = std::max(8.0f, std::round(canvasSize * scale));
        if (available) {
            config.OversampleH = 2;
            config.OversampleV = 1;
            return io.Fonts->AddFontFromFileTTF(path.c_str(), config.SizePixels, &config,
                                                GLYPH_RANGES);
        }
        return io.Fonts->AddFontDefault(&config);
    };
    small_ = add(options_.fontPath, haveBody, options_.smallSize);
    body_ = add(options_.fontPath, haveBody, options_.bodySize);
    // Without a title file the body file is used at the title size, and without that the built-in
    // font.
    title_ = haveTitle ? add(options_.titleFontPath, true, options_.titleSize)
                       : add(options_.fontPath, haveBody, options_.titleSize);
    io.FontDefault = body_;
    fontScale_ = scale;
}

// ImGui sees the event whatever the answer is. The capture flags are worked out in ImGui's
// NewFrame, so the answer reflects the last frame begun.
bool ImGuiLayer::ProcessEvent(const SDL_Event& event) {
    ImGui_ImplSDL2_ProcessEvent(&event);
    const ImGuiIO& io = ImGui::GetIO();
    switch (event.type) {
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return io.WantCaptureMouse;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
            return io.WantCaptureKeyboard;
        default:
            return false;
    }
}

void ImGuiLayer::NewFrame() {
    const DrawableSize size = window_.GetWindowSize();
    canvas_ = CanvasTransform::Fit(static_cast<float>(size.width), static_cast<float>(size.height));
    // Re-rasterise only on a clear change, so dragging a window edge does not rebuild the
    // atlas every frame for nothing.
    if (fontScale_ <= 0.0f || std::fabs(canvas_.scale / fontScale_ - 1.0f) > 0.15f) {
        BuildFonts(canvas_.scale);
        // The texture still holds the old atlas, so it is replaced before the frame starts. An
        // atlas made at scale 0.5 is kept between 0.425 and 0.575.
        ImGui_ImplOpenGL3_DestroyFontsTexture();
        ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    // The backends go first: they supply the display size and input that ImGui::NewFrame reads.
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    ImGui::NewFrame();
}

void ImGuiLayer::Render() {
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

ImFont* ImGuiLayer::FontForCanvasSize(float canvasSize) const {
    // Nearest by ratio: the boundaries are the geometric means of neighbouring sizes.
    if (canvasSize * canvasSize <= options_.smallSize * options_.bodySize) return small_;
    // With the default sizes 32, 48 and 96 the boundaries lie near 39.2 and 67.9, so 39 takes the
    // small font, 40 the body font and 68 the title font. The sizes must be in ascending order.
    if (canvasSize * canvasSize <= options_.bodySize * options_.titleSize) return body_;
    return title_;
}

void DrawRichText(ImDrawList* drawList, const ImGuiLayer& layer, std::string_view text,
                  Vector2 position, float baseSize, Color baseColor, Vector2 pivot) {
    // Written as a negation so that a NaN size is turned away too.
    if (drawList == nullptr || text.empty() || !(baseSize > 0.0f)) return;
    Layout layout;
    LayOut(layer, text, baseSize, baseColor, layout);
    const CanvasTransform& canvas = layer.Canvas();
    float top = position.y - layout.height * pivot.y;
    for (const Line& line : layout.lines) {
        float x = position.x - line.width * pivot.x;
        for (size_t i = line.first; i < line.first + line.count; ++i) {
            const Piece& piece = layout.pieces[i];
            // Lines pieces up on a common baseline: in a line with ascent 36, a piece with ascent
            // 18 starts 18 below the line's top.
            const Vector2 at = canvas.ToScreen({x, top + line.ascent - piece.ascent});
            drawList->AddText(piece.font, piece.size * canvas.scale, ImVec2(at.x, at.y),
                              ToImColor(piece.color), piece.text.data(),
                              piece.text.data() + piece.text.size());
            x += piece.width;
        }
        top += line.height;
    }
}

// The width is that of the widest line. The colour passed on is arbitrary, as it has no effect on
// the layout.
Vector2 MeasureRichText(const ImGuiLayer& layer, std::string_view text, float baseSize) {
    if (text.empty() || !(baseSize > 0.0f)) return {0.0f, 0.0f};
    Layout layout;
    LayOut(layer, text, baseSize, Color{1.0f, 1.0f, 1.0f, 1.0f}, layout);
    return {layout.width, layout.height};
}

}  // namespace dg
