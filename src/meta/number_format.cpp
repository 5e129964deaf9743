#include "meta/number_format.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "platform/math/mathf.h"

namespace dg {

std::string FormatOneDecimal(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";

    // 7 significant digits "d.dddddde±X", correctly rounded from the exact binary value.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    const char* p = buffer;
    const bool negative = *p == '-';
    if (negative) ++p;
    std::string digits;  // the 7 digits, the first one before the point
    for (; *p != 'e'; ++p) {
        if (*p != '.') digits += *p;
    }
    const int exponent = std::atoi(p + 1);

    // Place the point: `whole` is the integer part, `first`/`second` the two decimals.
    std::string whole;
    int first = 0;
    int second = 0;
    const int point = exponent + 1;  // digits before the point
    auto digitAt = [&](int i) {
        return i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] - '0' : 0;
    };
    for (int i = 0; i < point; ++i)
        whole += static_cast<char>('0' + digitAt(i));
    first = digitAt(point);
    second = digitAt(point + 1);

    // One decimal, halves away from zero on the decimal digits.
    if (second >= 5 && ++first == 10) {
        first = 0;
        int i = static_cast<int>(whole.size()) - 1;
        for (; i >= 0 && whole[i] == '9'; --i)
            whole[i] = '0';
        if (i >= 0)
            ++whole[i];
        else
            whole.insert(whole.begin(), '1');
    }

    // '#' writes no leading zeros (nor a lone zero before the point).
    const size_t nonZero = whole.find_first_not_of('0');
    whole = nonZero == std::string::npos ? "" : whole.substr(nonZero);
    std::string text = whole;
    if (first != 0) text += "." + std::string(1, static_cast<char>('0' + first));
    if (negative && !text.empty()) text.insert(text.begin(), '-');
    return text;
}

std::string FloatToStringTime(float time) {
    const int32_t minutes = Mathf::TruncToInt(time / 60.0f);
    const int32_t seconds = Mathf::TruncToInt(time) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
    return text;
}

}  // namespace dg
