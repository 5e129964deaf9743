#pragma once

#include <imgui.h>

#include <string_view>

namespace dg {

// Draws the picture of a module kind ("turret", "rocket", "riflemen", "tank", "flame", "guard",
// "aircraft", "field", "damage", "health", "experience", "magnet", "engine") as a light glyph on a
// rounded plate of `background` filling the box. False, drawing nothing, for any other id.
bool DrawCardIcon(ImDrawList* list, std::string_view id, ImVec2 min, ImVec2 max, ImU32 background,
                  float rounding);

}  // namespace dg
