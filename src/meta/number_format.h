#pragma once

#include <string>

namespace dg {

// A float written the way the shop's "#.#" pattern writes it: the value is first taken to 7
// significant digits (as a 32-bit float is printed), then to one decimal with halves away
// from zero; a zero decimal is dropped, and so is a zero integer part, since '#' is an
// optional digit. 1 -> "1", 1.5 -> "1.5", 1.26 -> "1.3", 1.05 -> "1.1", 0.5 -> ".5", 0 -> "".
std::string FormatOneDecimal(float value);

// Minutes and seconds, each at least two digits: 75.9 -> "01:15", 6000 -> "100:00".
std::string FloatToStringTime(float time);

}  // namespace dg
