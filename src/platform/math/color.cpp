/*
 * Parses '#' plus six or eight hex digits into a Color, two digits per byte, and gives nullopt for
 * anything else.
 */
#include "platform/math/color.h"

namespace dg {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<Color> Color::FromHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Six digits leave the fourth byte at 255: "#ff8000" gives 255, 128, 0, 255.
    uint8_t bytes[4] = {0, 0, 0, 255};
    // The length is even here, so i + 1 stays in range.
    for (std::size_t i = 0; i < text.size(); i += 2) {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        bytes[i / 2] = static_cast<uint8_t>(hi * 16 + lo);
    }
    return Color32{bytes[0], bytes[1], bytes[2], bytes[3]}.ToColor();
}

}  // namespace dg
