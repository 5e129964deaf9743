/*
 * Reads numbers from assets and rejects those outside a given range with a message naming the
 * limits and the value found. The ReadFloatIn and ReadIntIn overloads fetch a member, required or
 * with a default, and leave the range test to AsFloatIn and AsIntIn.
 */
#include "platform/assets/asset_ranges.h"

#include <charconv>
#include <string>

namespace dg {

std::string ShortText(float value) {
    char buffer[32];
    // to_chars gives the shortest text that reads back as the same float and adds no terminator,
    // so the string ends at result.ptr.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

namespace {

std::string Text(float v) {
    return ShortText(v);
}

std::string Text(int32_t v) {
    return std::to_string(v);
}

template <class T>
std::string FromTo(T min, T max, T v) {
    return "must be from " + Text(min) + " to " + Text(max) + ", got " + Text(v);
}

}  // namespace

float AsFloatIn(const AssetReader& value, FloatRange range) {
    const float v = value.AsFloat();
    // With aboveMin set the minimum itself is refused: for 0 to 1, 0 fails and 1 passes. NaN fails
    // either comparison and is rejected too.
    const bool above = range.aboveMin ? v > range.min : v >= range.min;
    if (above && v <= range.max) return v;
    if (range.aboveMin)
        value.Fail("must be above " + Text(range.min) + " and at most " + Text(range.max) +
                   ", got " + Text(v));
    // Fail must not return, as no value follows it.
    value.Fail(FromTo(range.min, range.max, v));
}

int32_t AsIntIn(const AssetReader& value, IntRange range) {
    const int32_t v = value.AsInt();
    if (v < range.min || v > range.max) value.Fail(FromTo(range.min, range.max, v));
    return v;
}

float ReadFloatIn(const AssetReader& object, std::string_view field, FloatRange range) {
    // ReadFloat reports a missing member (and a wrong type) the reader's own way.
    object.ReadFloat(field);
    return AsFloatIn(*object.ReadOptional(field), range);
}

int32_t ReadIntIn(const AssetReader& object, std::string_view field, IntRange range) {
    object.ReadInt(field);
    // The member can be dereferenced untested because ReadInt has already reported a missing one.
    return AsIntIn(*object.ReadOptional(field), range);
}

float ReadFloatIn(const AssetReader& object, std::string_view field, FloatRange range, float def) {
    std::optional<AssetReader> member = object.ReadOptional(field);
    // The default is returned as it is, without a range test.
    return member ? AsFloatIn(*member, range) : def;
}

int32_t ReadIntIn(const AssetReader& object, std::string_view field, IntRange range, int32_t def) {
    std::optional<AssetReader> member = object.ReadOptional(field);
    return member ? AsIntIn(*member, range) : def;
}

}  // namespace dg
