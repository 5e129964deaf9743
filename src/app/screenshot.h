#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dg {

// The back buffer (call before swapping) as tightly packed RGBA, top row first, so it reads
// like the image on screen. Empty when width or height is not positive.
std::vector<uint8_t> ReadBackBufferRgba(int width, int height);

// Writes the back buffer's width x height pixels to a PNG file; false with the reason in error.
bool SaveScreenshotPng(const std::string& path, int width, int height, std::string& error);

}  // namespace dg
