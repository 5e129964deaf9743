#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace dg {

// Strict readers of the numbers given on the command line. The whole text must be the number
// (an optional leading '+'; no spaces, no hexadecimal), finite, and inside the range. Each
// returns an empty string when the value is fine, else the sentence for the user, with the
// range in plain figures.

// A whole number in [min, max]: "expected a whole number from 1 to 360000000".
std::string ParseWholeNumber(std::string_view text, uint64_t min, uint64_t max, uint64_t& out);

// A number above 0 and at most max: "expected a number above 0, at most 100000".
std::string ParsePositiveNumber(std::string_view text, uint64_t max, double& out);

}  // namespace dg
