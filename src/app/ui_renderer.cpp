/*
 * Turns the widgets of a scene into ImGui draw commands, from scratch on each call. Draw lays the
 * scene out and passes the nodes, in layout order, to DrawNode, which converts the canvas
 * rectangle to a window box and paints the components it finds on the object from back to front.
 * Images go through DrawImage, which deals with partial fills, and on to DrawShape, which picks
 * the outline by sprite name. Sizes in canvas pixels are multiplied by the mapping's scale before
 * drawing, except for text, which is handed over in canvas units. Only layout_ is kept between
 * calls.
 */
#include "app/ui_renderer.h"

#include "app/card_icons.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "app/imgui_layer.h"
#include "platform/input/input.h"
#include "platform/math/mathf.h"
#include "platform/scene/game_object.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_focus.h"
#include "platform/ui/ui_pointer.h"

namespace dg {

namespace {

ImU32 ToU32(Color c) {
    return ImGui::ColorConvertFloat4ToU32(
        ImVec4(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b), Mathf::Clamp01(c.a)));
}

// Moves each channel the given part of the way to white: 0.5 lightened by 0.12 becomes 0.56. Alpha
// is kept, so hover feedback does not change how see-through a widget is.
Color Lighter(Color c, float amount) {
    return {c.r + (1.0f - c.r) * amount, c.g + (1.0f - c.g) * amount, c.b + (1.0f - c.b) * amount,
            c.a};
}

// Scales the channels towards black: 0.5 darkened by 0.22 becomes 0.39. Alpha is kept here as
// well.
Color Darker(Color c, float amount) {
    return {c.r * (1.0f - amount), c.g * (1.0f - amount), c.b * (1.0f - amount), c.a};
}

// A canvas rectangle (y up) in window coordinates: top-left and bottom-right.
struct WindowBox {
    ImVec2 min, max;
    float Width() const { return max.x - min.x; }
    float Height() const { return max.y - min.y; }
    ImVec2 Centre() const { return {(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f}; }
};

// The canvas has y up and the window y down, so the top-left corner comes from YMax and the
// bottom-right from y. A rectangle with y 100 and height 50 has its window top at canvas y 150.
// Taking the corners the other way round would give a negative height, which DrawNode drops.
WindowBox ToWindow(const Rect& r, const ScreenMapping& m) {
    const Vector2 topLeft = m.UiCanvasToWindow({r.x, r.YMax()});
    const Vector2 bottomRight = m.UiCanvasToWindow({r.XMax(), r.y});
    return {{topLeft.x, topLeft.y}, {bottomRight.x, bottomRight.y}};
}

// Points of a shape in the box's unit square (x right, y down, 0..1), turned about its centre.
struct Shaper {
    // cosA and sinA default to no turn. The offset from the centre is measured in window pixels
    // before turning, so a box that is not square turns without being skewed.
    WindowBox box;
    float cosA = 1.0f, sinA = 0.0f;
    ImVec2 operator()(float u, float v) const {
        // At 90 degrees the middle of the right edge, (1, 0.5), has y = 0 and x = half the width,
        // and lands straight above the centre.
        const float x = (u - 0.5f) * box.Width(), y = (v - 0.5f) * box.Height();
        // Counter-clockwise on screen is clockwise in y-down window coordinates' maths.
        const ImVec2 c = box.Centre();
        return {c.x + x * cosA + y * sinA, c.y - x * sinA + y * cosA};
    }
};

// Breaks `text` at spaces so that every line fits `width` canvas pixels (a single word wider
// than that keeps its own line). Existing line breaks stay.
std::string WrapToWidth(const ImGuiLayer& layer, std::string_view text, float size, float width) {
    std::string out, line;
    size_t start = 0;
    // The bound is <= so that an empty word after a final space or line break is still handled;
    // substr at exactly text.size() is valid and gives an empty view. Each round moves start past
    // end, so the loop ends.
    while (start <= text.size()) {
        size_t end = text.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(start, end - start);
        const std::string candidate =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        // The whole candidate line is measured rather than a sum of word widths, so the joining
        // space counts too. An empty line takes its word unmeasured, which is how a word that is
        // too wide gets a line to itself.
        if (!line.empty() && MeasureRichText(layer, candidate, size).x > width) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = candidate;
        }
        // A line break in the text flushes the line even when it is empty, so two breaks in a row
        // keep their blank line.
        if (end < text.size() && text[end] == '\n') {
            out += line + "\n";
            line.clear();
        }
        start = end + 1;
    }
    return out + line;
}

// Draws the whole shape that image.sprite names. Rotation is in degrees, and scale turns the
// corner radius from canvas to window pixels. The names are tried in order: the built-in shapes
// first, then the card icons, and a name that matches neither ends as a plain panel.
void DrawShape(ImDrawList* list, const Image& image, const WindowBox& box, float rotation,
               Color color, float scale) {
    const ImU32 col = ToU32(color);
    const float angle = rotation * Mathf::DEG2_RAD;
    const Shaper at{box, std::cos(angle), std::sin(angle)};
    const std::string& s = image.sprite;
    const float radius = std::min(box.Width(), box.Height()) * 0.5f;
    if (s == "circle" || s == "coin") {
        list->AddCircleFilled(box.Centre(), radius, col, 40);
        if (s == "coin")
            list->AddCircle(box.Centre(), radius * 0.7f, ToU32(Darker(color, 0.25f)), 40,
                            std::max(1.0f, radius * 0.12f));
    } else if (s == "frame") {
        // A rounded outline: a highlight laid over a slot without hiding its picture.
        const float t = std::max(2.0f, radius * 0.1f);
        // ImGui centres an outline on its path, so the path is moved in by half the thickness to
        // keep the stroke inside the box. A box 100 pixels wide and high has radius 50, a stroke
        // of 5 and an inset of 2.5.
        const ImVec2 inset{t * 0.5f, t * 0.5f};
        list->AddRect({box.min.x + inset.x, box.min.y + inset.y},
                      {box.max.x - inset.x, box.max.y - inset.y}, col,
                      std::min(image.cornerRadius * scale, radius), 0, t);
    } else if (s == "ring") {
        list->AddCircle(box.Centre(), radius * 0.85f, col, 40, std::max(1.0f, radius * 0.2f));
    } else if (s == "arrow") {
        list->AddTriangleFilled(at(0.5f, 0.0f), at(1.0f, 1.0f), at(0.0f, 1.0f), col);
    } else if (s == "hand") {
        // A pointing hand, fingertip at the top-left third: palm, the raised index finger,
        // the folded fingers and the thumb, with a dark edge so it reads on the sea.
        const ImU32 edge = ToU32(Color{0.1f, 0.12f, 0.16f, color.a * 0.8f});
        const float w = box.Width(), h = box.Height();
        // Takes corners as fractions of the box and the rounding as a fraction of its width.
        auto rect = [&](float u0, float v0, float u1, float v1, float r, ImU32 c) {
            list->AddRectFilled({box.min.x + u0 * w, box.min.y + v0 * h},
                                {box.min.x + u1 * w, box.min.y + v1 * h}, c, r * w);
        };
        const float e = 0.025f;
        // All the dark parts, grown by e, are drawn before the coloured ones. Drawing part by part
        // would leave dark seams where the finger and the thumb join the palm. The finger's lower
        // end and the thumb's right side are not grown because the palm covers them.
        rect(0.22f - e, 0.0f - e, 0.48f + e, 0.6f, 0.13f, edge);
        rect(0.22f - e, 0.42f - e, 0.9f + e, 1.0f + e, 0.2f, edge);
        rect(0.04f - e, 0.5f - e, 0.3f, 0.78f + e, 0.12f, edge);
        rect(0.22f, 0.0f, 0.48f, 0.6f, 0.13f, col);
        rect(0.22f, 0.42f, 0.9f, 1.0f, 0.2f, col);
        rect(0.04f, 0.5f, 0.3f, 0.78f, 0.12f, col);
        // Two short dark lines split the palm's top into the folded fingers.
        for (float u : {0.48f, 0.69f})
            list->AddLine({box.min.x + u * w, box.min.y + 0.46f * h},
                          {box.min.x + u * w, box.min.y + 0.64f * h}, edge,
                          std::max(1.0f, 0.02f * w));
    } else if (s == "check") {
        const ImVec2 pts[3] = {at(0.15f, 0.55f), at(0.4f, 0.8f), at(0.85f, 0.2f)};
        list->AddPolyline(pts, 3, col, 0, std::max(2.0f, radius * 0.22f));
    } else if (s == "star") {
        ImVec2 pts[10];
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, the first at -90 degrees, which is up because v points
            // down. Even points are the tips and odd ones the notches between them.
            const float a = Mathf::PI * (-0.5f + 0.2f * static_cast<float>(i));
            const float r = i % 2 == 0 ? 0.5f : 0.22f;
            pts[i] = at(0.5f + r * std::cos(a), 0.5f + r * std::sin(a));
        }
        // A star is not convex, so it is filled as ten triangles around the centre, two for each
        // step of i. The modulo closes the outline: at i = 8 the last triangle runs from point 9
        // back to point 0.
        for (int i = 0; i < 10; i += 2) {
            list->AddTriangleFilled(at(0.5f, 0.5f), pts[i], pts[(i + 1) % 10], col);
            list->AddTriangleFilled(at(0.5f, 0.5f), pts[(i + 1) % 10], pts[(i + 2) % 10], col);
        }
    } else if (s == "heart") {
        list->AddCircleFilled(at(0.3f, 0.35f), radius * 0.45f, col, 24);
        list->AddCircleFilled(at(0.7f, 0.35f), radius * 0.45f, col, 24);
        // DrawCardIcon gets no angle, so it is tried only for an unturned image. When it returns
        // false the chain goes on to the rounded rectangle below.
        list->AddTriangleFilled(at(0.06f, 0.45f), at(0.94f, 0.45f), at(0.5f, 0.95f), col);
    } else if (rotation == 0.0f && DrawCardIcon(list, s, box.min, box.max, col,
                                                std::min(image.cornerRadius * scale, radius))) {
        // a module kind's picture
    } else if (rotation != 0.0f) {
        // A turned panel is a plain quad: AddRectFilled can round corners but draws only upright
        // rectangles.
        list->AddQuadFilled(at(0, 0), at(1, 0), at(1, 1), at(0, 1), col);
    } else {
        list->AddRectFilled(box.min, box.max, col, std::min(image.cornerRadius * scale, radius));
    }
}

// The part of the box a fill amount shows.
WindowBox FilledPart(WindowBox box, const Image& image) {
    const float f = Mathf::Clamp01(image.fillAmount);
    switch (image.fillMethod) {
        case FillMethod::LeftToRight:
            box.max.x = box.min.x + box.Width() * f;
            break;
        case FillMethod::RightToLeft:
            box.min.x = box.max.x - box.Width() * f;
            break;
        case FillMethod::BottomToTop:
            box.min.y = box.max.y - box.Height() * f;
            break;
        case FillMethod::TopToBottom:
            box.max.y = box.min.y + box.Height() * f;
            break;
        case FillMethod::Radial:
            break;
    }
    return box;
}

void DrawImage(ImDrawList* list, const Image& image, const WindowBox& box, float rotation,
               Color color, float scale) {
    // A fill of zero or less, or a colour with no alpha, draws nothing. From 1 upwards the shape
    // is drawn without a clip.
    if (image.fillAmount <= 0.0f || color.a <= 0.0f) return;
    if (image.fillAmount >= 1.0f) {
        DrawShape(list, image, box, rotation, color, scale);
        return;
    }
    if (image.fillMethod == FillMethod::Radial) {
        // A pie from twelve o'clock, clockwise.
        const ImVec2 c = box.Centre();
        const float r = std::min(box.Width(), box.Height()) * 0.5f;
        // Angles grow clockwise because y points down, so a fill of 0.25 runs from -90 to 0
        // degrees, twelve to three o'clock. The pie replaces the sprite's own shape while the fill
        // is partial.
        const float a0 = -Mathf::PI * 0.5f;
        list->PathLineTo(c);
        list->PathArcTo(c, r, a0, a0 + 2.0f * Mathf::PI * Mathf::Clamp01(image.fillAmount), 40);
        list->PathFillConvex(ToU32(color));
        return;
    }
    // Clip the whole shape so rounded bars keep their rounded ends.
    const WindowBox part = FilledPart(box, image);
    // The last argument intersects with the clip already in force instead of replacing it. Each
    // push needs its pop, or later widgets would be cut to this box.
    list->PushClipRect(part.min, part.max, true);
    DrawShape(list, image, box, rotation, color, scale);
    list->PopClipRect();
}

}  // namespace

// Without a scene nothing is drawn. The layout is rebuilt on each call, and focusedNode points
// into its nodes, so it must not outlive the next Build. The background list puts the widgets
// beneath ImGui's own windows.
void UiRenderer::Draw(const Scene* scene, ImGuiLayer& layer, const ScreenMapping& mapping,
                      const UiPointer& pointer, const UiFocus* focus) {
    if (!scene) return;
    layout_.Build(*scene, mapping.Ui());
    ImDrawList* list = ImGui::GetBackgroundDrawList();
    const Component* focused = focus ? focus->Focused() : nullptr;
    const UiNode* focusedNode = nullptr;
    for (const UiNode& node : layout_.Nodes()) {
        DrawNode(list, node, layer, mapping, pointer);
        // The focus names a component while nodes belong to objects, so they are matched by the
        // object's address. A focused widget that has no node in the layout gets no ring.
        if (focused && node.object == &focused->gameObject()) focusedNode = &node;
    }
    if (focusedNode) {
        // Over everything drawn after it too: the focus must be seen.
        const float scale = mapping.Scale();
        const WindowBox box = ToWindow(focusedNode->rect, mapping);
        const float pad = 10.0f * scale;
        // The radius is capped at half the padded height. At scale 1 a widget 40 pixels high gets
        // 30 rather than 32, which makes the ring's ends half circles.
        const float r = std::min(32.0f * scale, box.Height() * 0.5f + pad);
        list->AddRect({box.min.x - pad, box.min.y - pad}, {box.max.x + pad, box.max.y + pad},
                      ToU32(Color{1.0f, 0.82f, 0.25f, 1.0f}), r, 0, 6.0f * scale);
    }
}

// Paints one object: button or image, then toggle, slider and text, so a label lies over its
// background. A box without area is skipped together with its text, and disabled components count
// as absent.
void UiRenderer::DrawNode(ImDrawList* list, const UiNode& node, ImGuiLayer& layer,
                          const ScreenMapping& mapping, const UiPointer& pointer) const {
    const float scale = mapping.Scale();
    const WindowBox box = ToWindow(node.rect, mapping);
    if (box.Width() <= 0.0f || box.Height() <= 0.0f) return;
    const GameObject& object = *node.object;
    const Button* button = object.GetComponent<Button>();
    if (button && !button->ActiveAndEnabled()) button = nullptr;
    const Image* image = object.GetComponent<Image>();
    if (image && !image->ActiveAndEnabled()) image = nullptr;

    if (button) {
        // Feedback: lighter under the mouse, darker and a little smaller while pressed.
        const bool pressed = pointer.Pressed() == button;
        const bool hovered = pointer.Hovered() == button;
        // Only one tint applies: not interactable wins over pressed, and pressed over hovered. A
        // button without an enabled image starts from a default panel colour.
        Color base = image ? image->color : Color{0.16f, 0.2f, 0.28f, 0.92f};
        if (!button->interactable)
            base = Color{0.45f, 0.45f, 0.48f, base.a * 0.6f};
        else if (pressed)
            base = Darker(base, 0.22f);
        else if (hovered)
            base = Lighter(base, 0.12f);
        WindowBox b = box;
        if (pressed) {
            // Three percent of the shorter side comes off each edge: a box of 200 by 100 shrinks
            // to 194 by 94 around the same centre.
            const float inset = std::min(b.Width(), b.Height()) * 0.03f;
            b.min = {b.min.x + inset, b.min.y + inset};
            b.max = {b.max.x - inset, b.max.y - inset};
        }
        if (image) {
            DrawImage(list, *image, b, node.rotation, base, scale);
        } else {
            const float r = std::min(28.0f * scale, b.Height() * 0.5f);
            list->AddRectFilled(b.min, b.max, ToU32(base), r);
            list->AddRect(b.min, b.max, ToU32(Color{1, 1, 1, 0.35f}), r, 0, 3.0f * scale);
        }
    } else if (image) {
        DrawImage(list, *image, box, node.rotation, image->color, scale);
    }

    if (const Toggle* toggle = object.GetComponent<Toggle>();
        toggle && toggle->ActiveAndEnabled()) {
        // A switch at the right end of the box: track and knob.
        const float h = std::min(box.Height(), 110.0f * scale);
        const float w = std::min(box.Width(), h * 1.9f);
        const ImVec2 max{box.max.x, box.Centre().y + h * 0.5f};
        const ImVec2 min{max.x - w, max.y - h};
        Color track = toggle->IsOn() ? toggle->onColor : toggle->offColor;
        if (!toggle->interactable) track.a *= 0.5f;
        if (pointer.Pressed() == toggle) track = Darker(track, 0.2f);
        list->AddRectFilled(min, max, ToU32(track), h * 0.5f);
        const float r = h * 0.4f;
        const float cx = toggle->IsOn() ? max.x - h * 0.5f : min.x + h * 0.5f;
        list->AddCircleFilled({cx, min.y + h * 0.5f}, r, ToU32(Color{0.96f, 0.97f, 1.0f, 1.0f}),
                              32);
    }

    if (const Slider* slider = object.GetComponent<Slider>();
        slider && slider->ActiveAndEnabled()) {
        const float r = box.Height() * 0.5f;
        list->AddRectFilled(box.min, box.max, ToU32(slider->backgroundColor), r);
        const float f = Mathf::Clamp01(slider->NormalizedValue());
        if (f > 0.0f) {
            // The fill is the full bar seen through a clip, so its left end keeps the rounding
            // even at small values.
            list->PushClipRect(box.min, {box.min.x + box.Width() * f, box.max.y}, true);
            list->AddRectFilled(box.min, box.max, ToU32(slider->fillColor), r);
            list->PopClipRect();
        }
        // Without interaction the handle is left out and the slider reads as a progress bar. The
        // handle is wider than the bar: on a bar 40 high its radius is 26, so it stands out by 6
        // above and below.
        if (slider->interactable) {
            list->AddCircleFilled({box.min.x + box.Width() * f, box.Centre().y}, r * 1.3f,
                                  ToU32(Color{0.96f, 0.97f, 1.0f, 1.0f}), 32);
        }
    }

    if (const Text* text = object.GetComponent<Text>();
        text && text->ActiveAndEnabled() && !text->text.empty()) {
        // The alignment gives both the anchor in the rectangle and the text's pivot, so text grows
        // inwards from its aligned edge. For (0, 1) the anchor is the top-left corner and the
        // flipped pivot is (0, 0).
        const Vector2 a = AlignmentPoint(text->alignment);
        const Vector2 at{node.rect.x + node.rect.width * a.x, node.rect.y + node.rect.height * a.y};
        // Needs a name of its own: the string_view passed to DrawRichText points into it and must
        // stay valid through the call.
        const std::string wrapped =
            text->wordWrap ? WrapToWidth(layer, text->text, text->fontSize, node.rect.width)
                           : std::string();
        // DrawRichText takes a y-down canvas point and pivot.
        DrawRichText(list, layer, text->wordWrap ? std::string_view(wrapped) : text->text,
                     {at.x, Canvas::REFERENCE_HEIGHT - at.y}, text->fontSize, text->color,
                     {a.x, 1.0f - a.y});
    }
}

// Uses the foreground list, so the stick lies over ImGui's windows as well as the widgets. Origin
// and knob are screen points, not canvas points, hence ScreenToWindow; only the radius needs the
// scale.
void UiRenderer::DrawJoystick(const FloatingJoystick& joystick,
                              const ScreenMapping& mapping) const {
    if (!joystick.Visible()) return;
    ImDrawList* list = ImGui::GetForegroundDrawList();
    const float scale = mapping.Scale();
    const Vector2 o = mapping.ScreenToWindow(joystick.Origin());
    const Vector2 k = mapping.ScreenToWindow(joystick.Knob());
    const float r = joystick.radius * scale;
    list->AddCircleFilled({o.x, o.y}, r, ToU32(Color{1, 1, 1, 0.08f}), 48);
    list->AddCircle({o.x, o.y}, r, ToU32(Color{1, 1, 1, 0.4f}), 48, std::max(1.5f, 5.0f * scale));
    list->AddCircleFilled({k.x, k.y}, r * 0.42f, ToU32(Color{1, 1, 1, 0.5f}), 32);
}

}  // namespace dg
