/*
 * Rasterises a Chart into an RGB buffer in memory and writes it out as a PNG. SaveChartPng maps
 * data values to pixels and paints back to front: bands, grid with labels, axes, then series.
 * Everything goes through Canvas, whose lines and text end in Dot, the one place that checks
 * bounds and writes pixels. The file is written only after all drawing is done.
 */
#include "app/chart_png.h"

// The implementation lives in Debian's libstb (linked by the program's CMake target).
#include <stb/stb_image_write.h>

#include <fmt/core.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace dg {

namespace {

// Rows of 5 bits, top first: 0-9, '.', '-'.
constexpr std::array<std::array<uint8_t, 7>, 12> GLYPHS = {{
    {0x0e, 0x11, 0x13, 0x15, 0x19, 0x11, 0x0e},  // 0
    {0x04, 0x0c, 0x04, 0x04, 0x04, 0x04, 0x0e},  // 1
    {0x0e, 0x11, 0x01, 0x02, 0x04, 0x08, 0x1f},  // 2
    {0x1f, 0x02, 0x04, 0x02, 0x01, 0x11, 0x0e},  // 3
    {0x02, 0x06, 0x0a, 0x12, 0x1f, 0x02, 0x02},  // 4
    {0x1f, 0x10, 0x1e, 0x01, 0x01, 0x11, 0x0e},  // 5
    {0x06, 0x08, 0x10, 0x1e, 0x11, 0x11, 0x0e},  // 6
    {0x1f, 0x01, 0x02, 0x04, 0x08, 0x08, 0x08},  // 7
    {0x0e, 0x11, 0x11, 0x0e, 0x11, 0x11, 0x0e},  // 8
    {0x0e, 0x11, 0x11, 0x0f, 0x01, 0x02, 0x0c},  // 9
    {0x00, 0x00, 0x00, 0x00, 0x00, 0x0c, 0x0c},  // .
    {0x00, 0x00, 0x00, 0x1f, 0x00, 0x00, 0x00},  // -
}};

// Pixels are stored row by row from the top, three bytes each with no padding, and start out
// white.
class Canvas {
public:
    Canvas(int width, int height)
        : width_(width), height_(height), rgb_(static_cast<size_t>(width * height) * 3, 255) {}

    void Dot(int x, int y, uint32_t colour) {
        // Clipping here lets lines, bands and labels run past the image edge without checks of
        // their own.
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        uint8_t* p = &rgb_[(static_cast<size_t>(y) * width_ + x) * 3];
        p[0] = static_cast<uint8_t>(colour >> 16);
        p[1] = static_cast<uint8_t>(colour >> 8);
        p[2] = static_cast<uint8_t>(colour);
    }
    void Line(double x0, double y0, double x1, double y1, uint32_t colour, int thickness) {
        // One step per pixel along the longer axis, so that a steep line has no gaps.
        const double length = std::max(std::fabs(x1 - x0), std::fabs(y1 - y0));
        // At least one step, so a line of no length still gives a dot instead of dividing by zero.
        const int steps = std::max(1, static_cast<int>(std::ceil(length)));
        for (int i = 0; i <= steps; ++i) {
            const double t = static_cast<double>(i) / steps;
            const int x = static_cast<int>(std::lround(x0 + (x1 - x0) * t));
            const int y = static_cast<int>(std::lround(y0 + (y1 - y0) * t));
            // A square pen: thickness 3 covers offsets -1 to 1, thickness 2 covers -1 and 0.
            for (int dy = 0; dy < thickness; ++dy)
                for (int dx = 0; dx < thickness; ++dx)
                    Dot(x + dx - thickness / 2, y + dy - thickness / 2, colour);
        }
    }
    // Figures, scaled 2x, ending at x (`centred`: centred on x).
    void Text(const std::string& text, int x, int y, bool centred) {
        constexpr int SCALE = 2;
        // Five glyph columns and one blank, doubled: 12 pixels per character.
        const int advance = 6 * SCALE;
        const int width = static_cast<int>(text.size()) * advance;
        // "0.5" is 36 pixels wide, so at x = 100 it starts at 82 when centred and at 64 otherwise.
        int left = centred ? x - width / 2 : x - width;
        for (const char c : text) {
            // The row in GLYPHS; a character without a glyph gives -1 and leaves a blank of normal
            // width.
            const int glyph = c == '.' ? 10 : c == '-' ? 11 : (c >= '0' && c <= '9') ? c - '0' : -1;
            if (glyph >= 0) {
                // Bit 0x10 is the leftmost column, and s walks the 2 x 2 block that stands for one
                // font pixel.
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (GLYPHS[glyph][row] & (0x10 >> col))
                            for (int s = 0; s < SCALE * SCALE; ++s)
                                Dot(left + col * SCALE + s % SCALE, y + row * SCALE + s / SCALE,
                                    0x303030);
            }
            left += advance;
        }
    }
    bool Save(const std::string& path) const {
        return stbi_write_png(path.c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
    }

private:
    int width_, height_;
    std::vector<uint8_t> rgb_;
};

std::string Label(double value, double tick) {
    // As many decimals as the tick spacing needs.
    const int decimals =
        tick >= 1.0 ? 0 : std::min(3, static_cast<int>(std::ceil(-std::log10(tick))));
    // The inner braces take the precision from decimals: a tick of 0.05 gives 2, a tick of 5 gives
    // 0.
    return fmt::format("{:.{}f}", value, decimals);
}

}  // namespace

bool SaveChartPng(const Chart& chart, const std::string& path, int width, int height,
                  std::string& error) {
    Canvas canvas(width, height);
    // The margins leave room for the labels, which are drawn outside the plot area.
    const int left = 70, right = width - 20, top = 20, bottom = height - 40;
    // An empty or reversed range counts as 1 wide, which keeps px from dividing by zero.
    const double xSpan = chart.xMax > chart.xMin ? chart.xMax - chart.xMin : 1.0;
    const double ySpan = chart.yMax > chart.yMin ? chart.yMax - chart.yMin : 1.0;
    const auto px = [&](double x) { return left + (x - chart.xMin) / xSpan * (right - left); };
    // Image rows grow downward, so y is flipped: yMin lands on bottom and yMax on top.
    const auto py = [&](double y) { return bottom - (y - chart.yMin) / ySpan * (bottom - top); };

    for (const ChartBand& band : chart.bands) {
        // Stops at the shortest of the three lists; testing i + 1 also keeps an empty list from
        // wrapping around.
        for (size_t i = 0;
             i + 1 < band.x.size() && i + 1 < band.low.size() && i + 1 < band.high.size(); ++i) {
            for (int x = static_cast<int>(px(band.x[i])); x <= static_cast<int>(px(band.x[i + 1]));
                 ++x) {
                // The divisor is at least one pixel, for points that fall on the same or nearly
                // the same column.
                const double t =
                    (x - px(band.x[i])) / std::max(1.0, px(band.x[i + 1]) - px(band.x[i]));
                const double low = band.low[i] + (band.low[i + 1] - band.low[i]) * t;
                const double high = band.high[i] + (band.high[i + 1] - band.high[i]) * t;
                // Runs from high to low because the higher value has the smaller row number.
                for (int y = static_cast<int>(py(high)); y <= static_cast<int>(py(low)); ++y)
                    canvas.Dot(x, y, band.colour);
            }
        }
    }
    // Grid and labels: at most 50 lines each way, whatever the ticks asked.
    const double xTick = std::max(chart.xTick, xSpan / 50.0);
    // The floor also keeps the step positive when the tick is zero, so the loop moves on. A span
    // of 100 with a tick of 1 gets a step of 2.
    const double yTick = std::max(chart.yTick, ySpan / 50.0);
    // The small allowance keeps the line at xMax when repeated addition overshoots it slightly.
    for (double x = chart.xMin; x <= chart.xMax + xTick * 1e-6; x += xTick) {
        canvas.Line(px(x), top, px(x), bottom, 0xe0e0e0, 1);
        canvas.Text(Label(x, xTick), static_cast<int>(px(x)), bottom + 10, true);
    }
    for (double y = chart.yMin; y <= chart.yMax + yTick * 1e-6; y += yTick) {
        canvas.Line(left, py(y), right, py(y), 0xe0e0e0, 1);
        // Ends 8 pixels left of the axis; 7 is half the 14-pixel text height, which centres the
        // label on its line.
        canvas.Text(Label(y, yTick), left - 8, static_cast<int>(py(y)) - 7, false);
    }
    canvas.Line(left, top, left, bottom, 0x606060, 2);
    canvas.Line(left, bottom, right, bottom, 0x606060, 2);
    for (const ChartSeries& s : chart.series) {
        for (size_t i = 0; i + 1 < s.x.size() && i + 1 < s.y.size(); ++i) {
            if (s.steps) {
                // Holds the old value up to the next x, then jumps: (1, 0.8) to (2, 0.6) runs flat
                // at 0.8 and drops at x = 2.
                canvas.Line(px(s.x[i]), py(s.y[i]), px(s.x[i + 1]), py(s.y[i]), s.colour, 3);
                canvas.Line(px(s.x[i + 1]), py(s.y[i]), px(s.x[i + 1]), py(s.y[i + 1]), s.colour,
                            3);
            } else {
                canvas.Line(px(s.x[i]), py(s.y[i]), px(s.x[i + 1]), py(s.y[i + 1]), s.colour, 3);
            }
        }
    }
    if (!canvas.Save(path)) {
        error = fmt::format("{}: {}", path, std::strerror(errno));
        return false;
    }
    return true;
}

}  // namespace dg
