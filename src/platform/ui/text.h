#pragma once

#include <cstdint>
#include <string>

#include "platform/math/color.h"
#include "platform/math/vector2.h"
#include "platform/scene/component.h"

namespace dg {

enum class TextAlignment : uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// The point of a box a text alignment puts the text at, as fractions with (0, 0) at the
// bottom-left (the canvas frame).
Vector2 AlignmentPoint(TextAlignment alignment);

// A text label. The text may hold <size=N>...</size> and <color=NAME>...</color> markup.
//
// Under a Canvas it is laid out in its object's rectangle (aligned by `alignment`). Anywhere
// else it is a label in the world: drawn at the screen point of its object's world position,
// centred there, its font size in canvas pixels times the object's scale x (so a popup that
// grows or shrinks by scale does so on screen).
class Text : public Component {
    DG_COMPONENT(Text)
    DG_LISTED(Text)
public:
    Text() = default;
    explicit Text(std::string text, float fontSize = 48.0f, Color color = Color::White(),
                  TextAlignment alignment = TextAlignment::MiddleCenter)
        : text(std::move(text)), fontSize(fontSize), color(color), alignment(alignment) {}

    std::string text;
    float fontSize = 48.0f;  // canvas pixels
    Color color = Color::White();
    TextAlignment alignment = TextAlignment::MiddleCenter;
    // Under a Canvas: break lines at spaces so that each fits the width of the rectangle.
    bool wordWrap = false;
    // A label in the world: a rounded plate of this colour behind it (none while transparent),
    // so a name stays readable over bright water.
    Color backing{0.0f, 0.0f, 0.0f, 0.0f};
    // A label in the world: a rim of this colour round the glyphs (none while transparent),
    // so a number reads over bright water and over the shapes it pops from.
    Color outline{0.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace dg
