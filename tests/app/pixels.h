#pragma once

// Reading pixels of an RGBA buffer read back from the screen (top row first).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dg::test {

struct Rgb {
    int r, g, b;
};

inline Rgb PixelAt(const std::vector<uint8_t>& rgba, int width, int x, int y) {
    const size_t i =
        (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

}  // namespace dg::test
