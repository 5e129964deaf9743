#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/math/animation_curve.h"
#include "platform/math/color.h"
#include "platform/math/vector3.h"

namespace dg {

// What is wrong with a data asset, and where.
struct AssetError {
    std::string file;     // as given to the loader
    std::string field;    // path inside the document, e.g. "_waves[2]._count"; empty: the file
    std::string problem;  // e.g. "expected an integer, got a string"

    // "assets/chapter1.json: field '_waves[2]._count': expected an integer, got a string"
    std::string Message() const;
};

// Thrown by AssetReader inside a loader; LoadAsset turns it into a Result.
class AssetException : public std::exception {
public:
    explicit AssetException(AssetError error);
    const AssetError& Error() const { return error_; }
    const char* what() const noexcept override { return message_.c_str(); }

private:
    AssetError error_;
    std::string message_;
};

// A loaded value or the error that stopped it.
template <class T>
class Result {
public:
    Result(T value) : state_(std::in_place_index<0>, std::move(value)) {}
    Result(AssetError error) : state_(std::in_place_index<1>, std::move(error)) {}

    bool Ok() const { return state_.index() == 0; }
    explicit operator bool() const { return Ok(); }
    T& Value() { return std::get<0>(state_); }
    const T& Value() const { return std::get<0>(state_); }
    const AssetError& Error() const { return std::get<1>(state_); }

private:
    std::variant<T, AssetError> state_;
};

// A name in the data for an enumerator.
template <class E>
struct EnumName {
    std::string_view name;
    E value;
};

// A view of one value inside a document being loaded, with its path for messages. Every
// Read/As call checks the type and throws AssetException naming the file, the field and what
// is wrong. ReadX(field) reads a member of an object (required; the overload with a default
// makes it optional: absent means the default, present with the wrong type is still an
// error). AsX() reads the value itself, e.g. an array element from At(i).
//
// Every member of every object the loader looks at must be read (or passed to Ignore): a
// member nobody reads is reported as not known, so a misspelt optional field cannot silently
// fall back to its default. Members whose names start with "//" are comments.
//
// A reader is only valid inside the loader callback that received it.
class AssetReader {
public:
    struct State;

    bool IsObject() const;
    bool IsArray() const;
    bool IsNull() const;
    const std::string& Path() const { return path_; }

    // Objects.
    AssetReader ReadObject(std::string_view field) const;
    std::optional<AssetReader> ReadOptional(std::string_view field) const;
    AssetReader ReadArray(std::string_view field) const;
    int32_t ReadInt(std::string_view field) const;
    int32_t ReadInt(std::string_view field, int32_t def) const;
    float ReadFloat(std::string_view field) const;
    float ReadFloat(std::string_view field, float def) const;
    bool ReadBool(std::string_view field) const;
    bool ReadBool(std::string_view field, bool def) const;
    std::string ReadString(std::string_view field) const;
    std::string ReadString(std::string_view field, std::string_view def) const;
    Vector3 ReadVector3(std::string_view field) const;
    Vector3 ReadVector3(std::string_view field, Vector3 def) const;
    Color ReadColor(std::string_view field) const;
    Color ReadColor(std::string_view field, Color def) const;
    AnimationCurve ReadCurve(std::string_view field) const;
    std::vector<float> ReadFloats(std::string_view field) const;
    // Marks members as read on purpose (data the game does not use).
    void Ignore(std::string_view field) const;
    void IgnoreOthers() const;

    // Arrays.
    size_t Size() const;
    AssetReader At(size_t index) const;

    // The value itself.
    int32_t AsInt() const;
    float AsFloat() const;
    bool AsBool() const;
    std::string AsString() const;
    // [x, y, z]
    Vector3 AsVector3() const;
    // "#RRGGBB", "#RRGGBBAA", [r, g, b] or [r, g, b, a] (components 0..1).
    Color AsColor() const;
    // Keys as [time, value], [time, value, inTangent, outTangent] or
    // {"time": t, "value": v, "in": i, "out": o} (tangents optional, 0 by default; "inf" and
    // "-inf" make steps). Keys may come in any order; two keys at one time are an error.
    AnimationCurve AsCurve() const;

    // Every element of the array under field, through parse(const AssetReader&).
    template <class F>
    auto ReadList(std::string_view field, F&& parse) const {
        return ReadArray(field).AsList(std::forward<F>(parse));
    }
    template <class F>
    auto AsList(F&& parse) const {
        using T = std::decay_t<std::invoke_result_t<F&, const AssetReader&>>;
        std::vector<T> out;
        const size_t n = Size();
        out.reserve(n);
        for (size_t i = 0; i < n; ++i)
            out.push_back(parse(At(i)));
        return out;
    }

    // A name chosen from names; anything else is an error listing the valid names.
    template <class E>
    E ReadEnum(std::string_view field, std::initializer_list<EnumName<E>> names) const {
        return Member(field).AsEnum(names);
    }
    template <class E>
    E AsEnum(std::initializer_list<EnumName<E>> names) const {
        const std::string name = AsString();
        for (const EnumName<E>& entry : names) {
            if (entry.name == name) return entry.value;
        }
        std::vector<std::string_view> valid;
        for (const EnumName<E>& entry : names)
            valid.push_back(entry.name);
        FailUnknownName(name, valid);
    }

    // A reference by name (a template, another asset...) resolved by lookup(std::string_view),
    // which returns something testable as a pointer; a null answer is "unknown <kind> 'name'".
    template <class Lookup>
    auto ReadRef(std::string_view field, Lookup&& lookup,
                 std::string_view kind = "template") const {
        return Member(field).AsRef(std::forward<Lookup>(lookup), kind);
    }
    // The same, where an absent member or null means none.
    template <class Lookup>
    auto ReadOptionalRef(std::string_view field, Lookup&& lookup,
                         std::string_view kind = "template") const {
        using R = std::decay_t<std::invoke_result_t<Lookup&, std::string_view>>;
        std::optional<AssetReader> member = ReadOptional(field);
        if (!member || member->IsNull()) return R{};
        return member->AsRef(std::forward<Lookup>(lookup), kind);
    }
    template <class Lookup>
    auto AsRef(Lookup&& lookup, std::string_view kind = "template") const {
        const std::string name = AsString();
        auto found = lookup(std::string_view(name));
        if (!found) Fail("unknown " + std::string(kind) + " '" + name + "'");
        return found;
    }

    // Stops the load with problem at this value.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    friend struct AssetReaderAccess;
    AssetReader(State* state, const nlohmann::json* node, std::string path)
        : state_(state), node_(node), path_(std::move(path)) {}

    // The member under field (required), marked as read.
    AssetReader Member(std::string_view field) const;
    [[noreturn]] void FailUnknownName(const std::string& name,
                                      const std::vector<std::string_view>& valid) const;
    std::string MemberPath(std::string_view field) const;

    State* state_;
    const nlohmann::json* node_;
    std::string path_;
};

// Parses the file and hands its root to visit; the error when anything is wrong (missing
// file, bad JSON with line and column, duplicate member, anything visit reports, members
// visit did not read). An exception of another kind from visit becomes an error as well.
std::optional<AssetError> VisitAssetFile(const std::filesystem::path& file,
                                         const std::function<void(const AssetReader&)>& visit);
// The same for text already in memory; name stands for the file in messages.
std::optional<AssetError> VisitAssetText(std::string_view text, const std::string& name,
                                         const std::function<void(const AssetReader&)>& visit);

// Loads one asset: parse(const AssetReader& root) builds the value.
//   Result<ChapterConfig> chapter = LoadAsset(path, ReadChapter);
//   if (!chapter) { log.Error(chapter.Error().Message()); ... }
template <class F>
auto LoadAsset(const std::filesystem::path& file, F&& parse)
    -> Result<std::decay_t<std::invoke_result_t<F&, const AssetReader&>>> {
    std::optional<std::decay_t<std::invoke_result_t<F&, const AssetReader&>>> value;
    auto visit = [&](const AssetReader& root) { value.emplace(parse(root)); };
    if (auto error = VisitAssetFile(file, visit)) {
        return std::move(*error);
    }
    return std::move(*value);
}

template <class F>
auto ParseAsset(std::string_view text, const std::string& name, F&& parse)
    -> Result<std::decay_t<std::invoke_result_t<F&, const AssetReader&>>> {
    std::optional<std::decay_t<std::invoke_result_t<F&, const AssetReader&>>> value;
    auto visit = [&](const AssetReader& root) { value.emplace(parse(root)); };
    if (auto error = VisitAssetText(text, name, visit)) {
        return std::move(*error);
    }
    return std::move(*value);
}

}  // namespace dg
