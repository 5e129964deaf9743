#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/assets/asset_reader.h"

namespace dg {

// The values a number in a data file may take. Zero is often the edge that matters (a timer of
// 0 fires every frame, a radius of 0 catches nothing), so the lower bound may be open.
struct FloatRange {
    float min;
    float max;
    bool aboveMin = false;  // min itself is refused
};

struct IntRange {
    int32_t min;
    int32_t max;
};

// The shortest text that reads back as the same float: 0.5, -7, 2e+09.
std::string ShortText(float value);

// The number read as AsFloat / AsInt, refused with "must be from A to B, got V" (or "must be
// above A and at most B, got V") at its own field when it falls outside the range.
float AsFloatIn(const AssetReader& value, FloatRange range);
int32_t AsIntIn(const AssetReader& value, IntRange range);
// The same for a required member of an object.
float ReadFloatIn(const AssetReader& object, std::string_view field, FloatRange range);
int32_t ReadIntIn(const AssetReader& object, std::string_view field, IntRange range);
// An optional member: absent means def (which is not checked).
float ReadFloatIn(const AssetReader& object, std::string_view field, FloatRange range, float def);
int32_t ReadIntIn(const AssetReader& object, std::string_view field, IntRange range, int32_t def);

}  // namespace dg
