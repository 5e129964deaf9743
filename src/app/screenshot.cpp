/*
 * Copies the window's back buffer out of OpenGL and writes it to a PNG file. Saving first empties
 * the GL error queue, then has the pixels read, flipped and made opaque, and encodes them only if
 * the read raised no GL error. Both functions need the OpenGL context current on the calling
 * thread.
 */
#include "app/screenshot.h"

#include <epoxy/gl.h>
// The implementation lives in Debian's libstb (linked by the program's CMake target).
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace dg {

std::vector<uint8_t> ReadBackBufferRgba(int width, int height) {
    if (width <= 0 || height <= 0) return {};
    const size_t row = static_cast<size_t>(width) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(height));
    // With an alignment of 8, a row of odd width would get 4 bytes of padding and the read would
    // run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom to top.
    for (int y = 0; y < height / 2; ++y) {
        // With height 5, rows 0 and 4 swap, then 1 and 3; row 2 stays.
        uint8_t* top = pixels.data() + static_cast<size_t>(y) * row;
        uint8_t* bottom = pixels.data() + static_cast<size_t>(height - 1 - y) * row;
        std::swap_ranges(top, top + row, bottom);
    }
    // The window's alpha is meaningless once composed; a PNG should not turn see-through.
    for (size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255;
    return pixels;
}

bool SaveScreenshotPng(const std::string& path, int width, int height, std::string& error) {
    if (width <= 0 || height <= 0) {
        error = "screenshot size must be positive, got " + std::to_string(width) + "x" +
                std::to_string(height);
        return false;
    }
    while (glGetError() != GL_NO_ERROR) {
    }
    const std::vector<uint8_t> pixels = ReadBackBufferRgba(width, height);
    const GLenum glError = glGetError();
    if (glError != GL_NO_ERROR) {
        error = "reading the back buffer failed with OpenGL error " + std::to_string(glError);
        return false;
    }
    // Cleared so that a stale errno is not reported as the reason.
    errno = 0;
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        error = "cannot write " + path;
        if (errno != 0) error += std::string(": ") + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace dg
