#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace dg {

// A line chart drawn into an RGB image and saved as a PNG: for the balance runner's plots,
// readable without anything but an image viewer. Tick labels are figures only (a built-in
// 5 x 7 digit font); what the axes mean goes in the caption beside the image.
struct ChartSeries {
    std::vector<double> x, y;
    uint32_t colour = 0x2060c0;  // 0xRRGGBB
    bool steps = false;          // hold each value until the next x (a survival curve)
};

struct ChartBand {  // a shaded range between two lines over the same x
    std::vector<double> x, low, high;
    uint32_t colour = 0xc8d8f0;
};

struct Chart {
    double xMin = 0.0, xMax = 1.0, yMin = 0.0, yMax = 1.0;
    double xTick = 0.1, yTick = 0.1;  // spacing of the grid lines and their labels
    std::vector<ChartBand> bands;
    std::vector<ChartSeries> series;
};

// False with the reason when the file cannot be written.
bool SaveChartPng(const Chart& chart, const std::string& path, int width, int height,
                  std::string& error);

}  // namespace dg
