#pragma once

#include "platform/math/color.h"
#include "platform/math/vector2.h"

// The interface's look, shared by every screen the content builds, so a panel built in one
// recipe matches the others.
namespace dg::ui_palette {

inline constexpr Color BACKING{0.04f, 0.06f, 0.09f, 0.72f};  // translucent dark behind panels
inline constexpr Color DIM{0.0f, 0.0f, 0.0f, 0.55f};         // over the sea while a panel is open
inline constexpr Color CARD{0.1f, 0.16f, 0.26f, 0.94f};
inline constexpr Color ACCENT{0.18f, 0.72f, 0.62f, 1.0f};  // the main action of a screen
inline constexpr Color QUIET{0.2f, 0.26f, 0.36f, 0.95f};   // secondary buttons
inline constexpr Color GOLD{1.0f, 0.82f, 0.25f, 1.0f};
inline constexpr Color MUTED{0.72f, 0.78f, 0.86f, 1.0f};

inline constexpr Vector2 CENTRE{0.5f, 0.5f};
inline constexpr Vector2 TOP{0.5f, 1.0f};
inline constexpr Vector2 BOTTOM{0.5f, 0.0f};

}  // namespace dg::ui_palette
