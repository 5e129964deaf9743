/*
 * Parses JSON text and lets a callback pull typed values out of it, turning the first problem met
 * into an error that names the file and the place in the document. Text goes through Parse, which
 * refuses bad syntax and repeated members, then Visit, which wraps the root in a reader and runs
 * the callback. Readers are light views sharing one State: reaching an object registers it there,
 * and reading a member marks its name. A failed check throws AssetException, which Visit catches.
 * Only after the callback returns normally does Visit compare the marks with the actual members.
 */
#include "platform/assets/asset_reader.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>

#include "platform/assets/file_text.h"

namespace dg {

using nlohmann::json;

// What the loader has looked at, to name members nobody read.
struct AssetReader::State {
    // One object the loader has reached. Scalars and arrays get no entry, since only objects have
    // member names to account for.
    struct Visited {
        const json* node;
        std::string path;
        std::set<std::string, std::less<>> read;
        bool all = false;
    };

    std::string file;
    std::vector<Visited> visited;
    // Maps a node to its position in visited. Positions stay right when the vector grows, where
    // pointers into it would not.
    std::unordered_map<const json*, size_t> index;

    // Finds the record for node, adding it on first sight, so several readers of one object share
    // one set of marks. The reference lasts only until the next Visit, because push_back may move
    // the records.
    Visited& Visit(const json* node, const std::string& path) {
        auto [it, added] = index.try_emplace(node, visited.size());
        if (added) visited.push_back({node, path, {}, false});
        return visited[it->second];
    }
};

struct AssetReaderAccess {
    static AssetReader Make(AssetReader::State* state, const json* node, std::string path) {
        // Registering here, before any member is read, means an object that is fetched but never
        // looked into still has its members reported.
        if (node->is_object()) state->Visit(node, path);
        return AssetReader(state, node, std::move(path));
    }
    static const json& Node(const AssetReader& reader) { return *reader.node_; }
};

namespace {

std::string Describe(const json& value) {
    switch (value.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a boolean";
        case json::value_t::number_integer:
        case json::value_t::number_unsigned:
            return "an integer";
        case json::value_t::number_float:
            return "a number";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        default:
            return "an unsupported value";
    }
}

std::string Expected(const char* what, const json& got) {
    return std::string("expected ") + what + ", got " + Describe(got);
}

// Shortest readable form for messages: 2 rather than 2.0, 0.1 rather than 0.100000001.
std::string NumberText(double value) {
    // Nine significant digits with sign, point and exponent take at most 16 characters, so the
    // buffer cannot cut the text short.
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

// substr clamps its length, so an empty or one-character key is simply not a comment.
bool IsComment(std::string_view key) {
    return key.substr(0, 2) == "//";
}

// Finds a member written twice in one object, which JSON parsers silently collapse.
struct DuplicateFinder {
    // One object or array still open at this point of the parse. An object uses keys and key, an
    // array uses index, which is the position of the element being parsed.
    struct Frame {
        bool isObject;
        std::set<std::string> keys;
        std::string key;
        size_t index = 0;
    };
    std::vector<Frame> frames;
    std::optional<std::string> duplicatePath;

    // Joins the open frames from the outside in. With key "a" in the root, index 1 in its array
    // and key "b" in that element, the result is "a[1].b".
    std::string Path() const {
        std::string path;
        for (const Frame& frame : frames) {
            if (frame.isObject) {
                if (!path.empty()) path += '.';
                path += frame.key;
            } else {
                path += '[' + std::to_string(frame.index) + ']';
            }
        }
        return path;
    }

    // Moves the enclosing array on to its next element. It does nothing for a member of an object
    // or for the root value, where no frame is left.
    void ElementDone() {
        if (!frames.empty() && !frames.back().isObject) ++frames.back().index;
    }

    // Called by the parser for each step, in document order. Starts push a frame and ends pop it,
    // so frames.back() is the container that a key or value belongs to.
    bool Event(json::parse_event_t event, const json& parsed) {
        switch (event) {
            case json::parse_event_t::object_start:
                frames.push_back({true, {}, {}, 0});
                break;
            case json::parse_event_t::array_start:
                frames.push_back({false, {}, {}, 0});
                break;
            case json::parse_event_t::key: {
                Frame& top = frames.back();
                // The key is stored before Path() runs, so that the path ends in the repeated
                // name. Only the first repeat is kept.
                top.key = parsed.get<std::string>();
                if (!top.keys.insert(top.key).second && !duplicatePath) duplicatePath = Path();
                break;
            }
            case json::parse_event_t::object_end:
            case json::parse_event_t::array_end:
                // The finished container must go first: it is itself an element of the one around
                // it, and that is the index to advance.
                frames.pop_back();
                ElementDone();
                break;
            case json::parse_event_t::value:
                ElementDone();
                break;
        }
        // Returning false would make the parser drop the value from the document.
        return true;
    }
};

std::optional<AssetError> Parse(std::string_view text, const std::string& name, json& out) {
    DuplicateFinder finder;
    try {
        out = json::parse(text.begin(), text.end(),
                          [&finder](int, json::parse_event_t event, json& parsed) {
                              return finder.Event(event, parsed);
                          });
    } catch (const json::exception& e) {  // also out_of_range: a number too large for a double
        std::string what = e.what();
        size_t at = what.find("at line ");
        if (at != std::string::npos) return AssetError{name, "", "invalid JSON " + what.substr(at)};
        size_t bracket = what.find("] ");
        return AssetError{
            name, "", "invalid JSON: " + (bracket == what.npos ? what : what.substr(bracket + 2))};
    }
    // Looked at only once the parse has succeeded, so a syntax error takes precedence over a
    // repeated member.
    if (finder.duplicatePath) return AssetError{name, *finder.duplicatePath, "appears twice"};
    return std::nullopt;
}

// Runs the callback on the root, then looks for unread members. State lives on this stack frame
// and readers point into it, so a reader must not outlive the call.
std::optional<AssetError> Visit(const json& document, const std::string& name,
                                const std::function<void(const AssetReader&)>& visit) {
    AssetReader::State state;
    state.file = name;
    try {
        visit(AssetReaderAccess::Make(&state, &document, ""));
        for (const AssetReader::State::Visited& object : state.visited) {
            if (object.all) continue;
            for (const auto& [key, value] : object.node->items()) {
                // The first leftover member ends the load, so a document with several is reported
                // one at a time. Objects are checked in the order the loader reached them, and an
                // object it never reached is not checked.
                if (IsComment(key) || object.read.count(key)) continue;
                return AssetError{name, object.path.empty() ? key : object.path + "." + key,
                                  "unknown field"};
            }
        }
    } catch (const AssetException& e) {
        // This handler has to precede the std::exception one, its base class, or the field path
        // would be lost in a general "loading failed" message.
        return e.Error();
    } catch (const std::exception& e) {
        return AssetError{name, "", std::string("loading failed: ") + e.what()};
    } catch (...) {
        return AssetError{name, "", "loading failed"};
    }
    return std::nullopt;
}

}  // namespace

// The root's own path is empty, so a failure at the root reads like one about the whole file.
std::string AssetError::Message() const {
    if (field.empty()) return file + ": " + problem;
    return file + ": field '" + field + "': " + problem;
}

// message_ is built from error_, not from the moved-from parameter. This relies on error_ being
// declared before message_ in the class. Keeping the text as a member also lets what() return a
// pointer that lives as long as the exception.
AssetException::AssetException(AssetError error)
    : error_(std::move(error)), message_(error_.Message()) {}

void AssetReader::Fail(const std::string& problem) const {
    throw AssetException(AssetError{state_->file, path_, problem});
}

void AssetReader::FailUnknownName(const std::string& name,
                                  const std::vector<std::string_view>& valid) const {
    std::string list;
    for (std::string_view entry : valid) {
        if (!list.empty()) list += ", ";
        list += entry;
    }
    Fail("unknown value '" + name + "' (expected one of " + list + ")");
}

// The root adds no leading dot: "count" under the root stays "count", and under "waves[2]" it
// becomes "waves[2].count".
std::string AssetReader::MemberPath(std::string_view field) const {
    return path_.empty() ? std::string(field) : path_ + "." + std::string(field);
}

bool AssetReader::IsObject() const {
    return node_->is_object();
}
bool AssetReader::IsArray() const {
    return node_->is_array();
}
bool AssetReader::IsNull() const {
    return node_->is_null();
}

AssetReader AssetReader::Member(std::string_view field) const {
    std::optional<AssetReader> member = ReadOptional(field);
    // Thrown directly instead of through Fail, which would blame the enclosing object rather than
    // the member that is absent.
    if (!member) throw AssetException(AssetError{state_->file, MemberPath(field), "missing"});
    return *member;
}

// Absent means the name is not there at all. A member written as null is present, so it yields a
// reader and a typed read such as AsFloat then refuses it.
std::optional<AssetReader> AssetReader::ReadOptional(std::string_view field) const {
    if (!node_->is_object()) Fail(Expected("an object", *node_));
    auto it = node_->find(field);
    if (it == node_->end()) return std::nullopt;
    // The mark is set before Make, which may register the child and so move the records. No
    // reference into visited is held across that call.
    state_->Visit(node_, path_).read.emplace(field);
    return AssetReaderAccess::Make(state_, &*it, MemberPath(field));
}

// Marks the name without fetching the value, so nothing inside an ignored object is checked
// either. The name need not exist.
void AssetReader::Ignore(std::string_view field) const {
    if (!node_->is_object()) Fail(Expected("an object", *node_));
    state_->Visit(node_, path_).read.emplace(field);
}

// Covers this object alone. Nested objects that the loader reads still have their own members
// checked.
void AssetReader::IgnoreOthers() const {
    if (!node_->is_object()) Fail(Expected("an object", *node_));
    state_->Visit(node_, path_).all = true;
}

// Fails on the member's reader, so the message carries the path of the field and not that of its
// parent.
AssetReader AssetReader::ReadObject(std::string_view field) const {
    AssetReader member = Member(field);
    if (!member.IsObject()) member.Fail(Expected("an object", *member.node_));
    return member;
}

AssetReader AssetReader::ReadArray(std::string_view field) const {
    AssetReader member = Member(field);
    if (!member.IsArray()) member.Fail(Expected("an array", *member.node_));
    return member;
}

size_t AssetReader::Size() const {
    if (!node_->is_array()) Fail(Expected("an array", *node_));
    return node_->size();
}

// Size() also refuses a value that is not an array. Asking for index 2 of a two-element array
// reports "needs at least 3 elements, has 2".
AssetReader AssetReader::At(size_t index) const {
    if (index >= Size()) {
        Fail("needs at least " + std::to_string(index + 1) + " elements, has " +
             std::to_string(node_->size()));
    }
    return AssetReaderAccess::Make(state_, &(*node_)[index],
                                   path_ + "[" + std::to_string(index) + "]");
}

int32_t AssetReader::AsInt() const {
    constexpr auto MIN = std::numeric_limits<int32_t>::min();
    constexpr auto MAX = std::numeric_limits<int32_t>::max();
    // Unsigned has to be tested first, because is_number_integer() is true for it as well. Read as
    // int64_t, 18446744073709551615 would wrap to -1 and pass the range check.
    if (node_->is_number_unsigned()) {
        auto value = node_->get<uint64_t>();
        if (value > static_cast<uint64_t>(MAX))
            Fail("integer " + node_->dump() + " does not fit in 32 bits");
        return static_cast<int32_t>(value);
    }
    if (node_->is_number_integer()) {
        auto value = node_->get<int64_t>();
        if (value < MIN || value > MAX)
            Fail("integer " + node_->dump() + " does not fit in 32 bits");
        return static_cast<int32_t>(value);
    }
    if (node_->is_number_float()) {
        // 3.0 is an integer written loosely; 2.5 is not.
        auto value = node_->get<double>();
        // The range is tested before the cast, since converting a double that int32_t cannot hold
        // is undefined. Integers too long for 64 bits also arrive here, as the parser stores them
        // as doubles.
        if (value == std::trunc(value) && value >= MIN && value <= MAX) {
            return static_cast<int32_t>(value);
        }
        Fail("expected an integer, got " + NumberText(value));
    }
    Fail(Expected("an integer", *node_));
}

float AssetReader::AsFloat() const {
    if (!node_->is_number()) Fail(Expected("a number", *node_));
    auto value = node_->get<double>();
    // JSON numbers are held as doubles, so 1e39 parses well but has no finite float. It is refused
    // here instead of turning into infinity.
    if (std::fabs(value) > FLT_MAX)
        Fail("number " + NumberText(value) + " is too large for a float");
    return static_cast<float>(value);
}

bool AssetReader::AsBool() const {
    if (!node_->is_boolean()) Fail(Expected("true or false", *node_));
    return node_->get<bool>();
}

std::string AssetReader::AsString() const {
    if (!node_->is_string()) Fail(Expected("a string", *node_));
    return node_->get<std::string>();
}

Vector3 AssetReader::AsVector3() const {
    // The length is settled first, so a short or long array gets one message about its shape. A
    // wrong element is then reported at its own path, such as "pos[1]".
    if (!node_->is_array() || node_->size() != 3) {
        Fail(node_->is_array()
                 ? "expected [x, y, z], got " + std::to_string(node_->size()) + " numbers"
                 : Expected("[x, y, z]", *node_));
    }
    return {At(0).AsFloat(), At(1).AsFloat(), At(2).AsFloat()};
}

Color AssetReader::AsColor() const {
    if (node_->is_string()) {
        const std::string text = node_->get<std::string>();
        if (std::optional<Color> color = Color::FromHex(text)) return *color;
        Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + text + "\"");
    }
    if (!node_->is_array() || (node_->size() != 3 && node_->size() != 4)) {
        Fail(node_->is_array() ? "expected [r, g, b] or [r, g, b, a], got " +
                                     std::to_string(node_->size()) + " numbers"
                               : Expected("a colour (\"#RRGGBB\" or [r, g, b, a])", *node_));
    }
    // Three components mean an opaque colour, and a fourth replaces the alpha of 1.
    Color color{At(0).AsFloat(), At(1).AsFloat(), At(2).AsFloat(), 1.0f};
    if (node_->size() == 4) color.a = At(3).AsFloat();
    return color;
}

namespace {

// Used for tangents only, so "inf" as the time or value of a key is still refused by AsFloat.
float Tangent(const AssetReader& value) {
    // JSON has no infinity; a step in a curve is written as "inf" or "-inf".
    const json& node = AssetReaderAccess::Node(value);
    if (node.is_string()) {
        const std::string text = node.get<std::string>();
        if (text == "inf") return std::numeric_limits<float>::infinity();
        if (text == "-inf") return -std::numeric_limits<float>::infinity();
        value.Fail("expected a tangent (a number, \"inf\" or \"-inf\"), got \"" + text + "\"");
    }
    return value.AsFloat();
}

}  // namespace

AnimationCurve AssetReader::AsCurve() const {
    if (!node_->is_array()) Fail(Expected("an array of curve keys", *node_));
    std::vector<Keyframe> keys;
    for (size_t i = 0; i < node_->size(); ++i) {
        AssetReader key = At(i);
        Keyframe frame;
        if (key.IsArray()) {
            size_t n = key.node_->size();
            // Tangents come as a pair or not at all, so three numbers are refused. With two, the
            // tangents keep the defaults of Keyframe.
            if (n != 2 && n != 4) {
                key.Fail("expected [time, value] or [time, value, in, out], got " +
                         std::to_string(n) + " numbers");
            }
            frame.time = key.At(0).AsFloat();
            frame.value = key.At(1).AsFloat();
            if (n == 4) {
                frame.inTangent = Tangent(key.At(2));
                frame.outTangent = Tangent(key.At(3));
            }
        } else if (key.IsObject()) {
            // Reading through the key's own reader marks these names, so a misspelt "in" is
            // reported as an unknown field and does not silently leave a default tangent.
            frame.time = key.ReadFloat("time");
            frame.value = key.ReadFloat("value");
            if (auto in = key.ReadOptional("in")) frame.inTangent = Tangent(*in);
            if (auto out = key.ReadOptional("out")) frame.outTangent = Tangent(*out);
        } else {
            key.Fail(Expected("a curve key ([time, value, ...] or {\"time\": ...})", *key.node_));
        }
        // Each key is compared with all earlier ones, since they may be in any order. Times are
        // compared after conversion to float, so two that differ only beyond float precision count
        // as the same.
        for (const Keyframe& earlier : keys) {
            if (earlier.time == frame.time) {
                key.Fail("a second key at time " + NumberText(frame.time));
            }
        }
        keys.push_back(frame);
    }
    return AnimationCurve(std::move(keys));
}

int32_t AssetReader::ReadInt(std::string_view field) const {
    return Member(field).AsInt();
}
// The overloads with a default share this shape: only absence gives def, which is returned without
// any check.
int32_t AssetReader::ReadInt(std::string_view field, int32_t def) const {
    auto member = ReadOptional(field);
    return member ? member->AsInt() : def;
}
float AssetReader::ReadFloat(std::string_view field) const {
    return Member(field).AsFloat();
}
float AssetReader::ReadFloat(std::string_view field, float def) const {
    auto member = ReadOptional(field);
    return member ? member->AsFloat() : def;
}
bool AssetReader::ReadBool(std::string_view field) const {
    return Member(field).AsBool();
}
bool AssetReader::ReadBool(std::string_view field, bool def) const {
    auto member = ReadOptional(field);
    return member ? member->AsBool() : def;
}
std::string AssetReader::ReadString(std::string_view field) const {
    return Member(field).AsString();
}
std::string AssetReader::ReadString(std::string_view field, std::string_view def) const {
    auto member = ReadOptional(field);
    return member ? member->AsString() : std::string(def);
}
Vector3 AssetReader::ReadVector3(std::string_view field) const {
    return Member(field).AsVector3();
}
Vector3 AssetReader::ReadVector3(std::string_view field, Vector3 def) const {
    auto member = ReadOptional(field);
    return member ? member->AsVector3() : def;
}
Color AssetReader::ReadColor(std::string_view field) const {
    return Member(field).AsColor();
}
Color AssetReader::ReadColor(std::string_view field, Color def) const {
    auto member = ReadOptional(field);
    return member ? member->AsColor() : def;
}
AnimationCurve AssetReader::ReadCurve(std::string_view field) const {
    return Member(field).AsCurve();
}
// An empty array gives an empty vector, and a wrong element fails at its own index.
std::vector<float> AssetReader::ReadFloats(std::string_view field) const {
    return ReadList(field, [](const AssetReader& value) { return value.AsFloat(); });
}

// The document must stay alive for the whole of Visit, because readers and State hold pointers to
// its nodes. The callback does not run when Parse reports an error.
std::optional<AssetError> VisitAssetText(std::string_view text, const std::string& name,
                                         const std::function<void(const AssetReader&)>& visit) {
    json document;
    if (auto error = Parse(text, name, document)) return error;
    return Visit(document, name, visit);
}

std::optional<AssetError> VisitAssetFile(const std::filesystem::path& file,
                                         const std::function<void(const AssetReader&)>& visit) {
    const std::string name = file.string();
    std::string problem;
    const std::optional<std::string> text = ReadFileText(file, problem);
    // A file that cannot be read has no place inside a document, so the field stays empty.
    if (!text) return AssetError{name, "", problem};
    return VisitAssetText(*text, name, visit);
}

}  // namespace dg
