/*
 * Covers Color: hex parsing, equality with a tolerance, clamped interpolation, arithmetic by
 * component and conversion to the 8-bit Color32.
 */
#include "platform/math/color.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "platform/math/math_io.h"

namespace dg {
namespace {

TEST(ColorTest, FromHex) {
    EXPECT_EQ(Color::FromHex("#FF0000"), Color::Red());
    // Lower-case digits are accepted, and a fourth pair sets alpha: 0x80 is 128.
    EXPECT_EQ(Color::FromHex("#00ff0080"), (Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f}));
    const std::optional<Color> c = Color::FromHex("#336699");
    ASSERT_TRUE(c.has_value());
    EXPECT_FLOAT_EQ(c->r, 0x33 / 255.0f);
    EXPECT_FLOAT_EQ(c->b, 0x99 / 255.0f);
    EXPECT_EQ(c->a, 1.0f);
    // Empty text, a missing #, digits that are not hex, and counts other than six or eight all
    // give no colour.
    for (std::string_view bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FF0"})
        EXPECT_FALSE(Color::FromHex(bad).has_value()) << bad;
}

TEST(ColorTest, EqualityUsesSquaredDistance) {
    const Color a{0.2f, 0.4f, 0.6f, 1.0f};
    // The two offsets bracket the limit on the squared distance: (5e-6)² still counts as equal,
    // (2e-5)² does not.
    EXPECT_TRUE(a == (Color{0.2f + 5e-6f, 0.4f, 0.6f, 1.0f}));   // 2.5e-11 apart
    EXPECT_FALSE(a == (Color{0.2f + 2e-5f, 0.4f, 0.6f, 1.0f}));  // 4e-10 apart
    EXPECT_TRUE(Color::Clear() != Color::Black());               // alpha counts
}

TEST(ColorTest, LerpClampsAndOperators) {
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
    EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color::Gray());
    EXPECT_EQ(Color::Red() * Color::Yellow(), Color::Red());
    EXPECT_EQ(Color::White() * 0.5f, (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    // Channels outside 0 to 1 are clamped: -1 becomes 0 and 2 becomes 255.
    const Color32 c = Color32::FromColor({1.0f, 0.5f, -1.0f, 2.0f});
    EXPECT_EQ(c, (Color32{255, 128, 0, 255}));  // 127.5 rounds to even
    EXPECT_EQ(c.ToColor().r, 1.0f);
}

}  // namespace
}  // namespace dg
