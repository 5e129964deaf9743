#include "app/option_values.h"

#include <charconv>
#include <cmath>
#include <system_error>

namespace dg {

namespace {

// The text without one leading '+', which from_chars does not take; empty when only a sign.
std::string_view Unsigned(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::string ParseWholeNumber(std::string_view text, uint64_t min, uint64_t max, uint64_t& out) {
    const std::string expected =
        "expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
    const std::string_view digits = Unsigned(text);
    // from_chars of an unsigned type takes no '-', so "-1" cannot wrap around.
    uint64_t value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || end != digits.data() + digits.size())
        return expected;
    if (value < min || value > max) return expected;
    out = value;
    return {};
}

std::string ParsePositiveNumber(std::string_view text, uint64_t max, double& out) {
    const std::string expected = "expected a number above 0, at most " + std::to_string(max);
    const std::string_view number = Unsigned(text);
    double value = 0.0;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (number.empty() || ec != std::errc() || end != number.data() + number.size())
        return expected;
    // NaN fails both comparisons, so it is refused here too.
    if (!(value > 0.0 && value <= static_cast<double>(max))) return expected;
    out = value;
    return {};
}

}  // namespace dg
