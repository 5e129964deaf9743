#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/color.h"

namespace dg {

// One stretch of text with a single style. size 0 means "the caller's base size"; the colour
// applies only when hasColor is set (otherwise the caller's base colour).
struct RichTextRun {
    std::string text;
    float size = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool hasColor = false;
};

// Splits text with inline <size=N>...</size> and <color=NAME>...</color> tags into runs.
// Tags nest. NAME is a colour name (red, yellow, white, green, orange, ...) or #RGB, #RGBA,
// #RRGGBB, #RRGGBBAA, optionally in quotes. Anything that is not a well-formed known tag, and
// a closing tag with nothing open, stays in the text as written; a tag left open applies to
// the end. Adjacent runs with the same style are merged; empty runs are dropped.
std::vector<RichTextRun> ParseRichText(std::string_view text);

// A colour by name (case-insensitive) or #hex as above; nullopt when not recognised.
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace dg
