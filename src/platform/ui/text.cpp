/*
 * Reads an alignment as a cell in rows of three, so the enum's order matters: MiddleRight is 5,
 * column 2 of row 1, giving (1, 0.5).
 */
#include "platform/ui/text.h"

namespace dg {

Vector2 AlignmentPoint(TextAlignment alignment) {
    const int i = static_cast<int>(alignment);
    const float x = static_cast<float>(i % 3) * 0.5f;
    const float y = 1.0f - static_cast<float>(i / 3) * 0.5f;
    return {x, y};
}

}  // namespace dg
