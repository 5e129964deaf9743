/*
 * Parses inline size and colour tags into styled runs in one pass over the text. The parser keeps
 * a stack of open tags, each with the full style in force inside it, so the top entry alone
 * decides how the next character looks. ApplyTag pushes or pops entries, and Append adds a
 * character to the last run or starts a new one when the style has changed. A tag that is refused
 * changes nothing, and its characters go through Append like others.
 */
#include "app/rich_text.h"

#include <array>
#include <cctype>
#include <charconv>

namespace dg {

namespace {

struct NamedColor {
    std::string_view name;
    // Packed as 0xRRGGBB; ParseColorName unpacks it and sets alpha to 1.
    uint32_t rgb;
};

// The usual web colour values.
constexpr std::array<NamedColor, 22> NAMED_COLORS = {{
    {"aqua", 0x00ffff},    {"black", 0x000000},    {"blue", 0x0000ff},      {"brown", 0xa52a2a},
    {"cyan", 0x00ffff},    {"darkblue", 0x0000a0}, {"fuchsia", 0xff00ff},   {"green", 0x008000},
    {"grey", 0x808080},    {"gray", 0x808080},     {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},
    {"magenta", 0xff00ff}, {"maroon", 0x800000},   {"navy", 0x000080},      {"olive", 0x808000},
    {"orange", 0xffa500},  {"purple", 0x800080},   {"red", 0xff0000},       {"silver", 0xc0c0c0},
    {"white", 0xffffff},   {"yellow", 0xffff00},
}};

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values, which bytes beyond ASCII become where char is
        // signed; hence the casts.
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i]))) {
            return false;
        }
    }
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes the digits without the "#". Three or six digits leave alpha at its initial 1; four or
// eight set it.
std::optional<Color> ParseHexColor(std::string_view hex) {
    const size_t n = hex.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return std::nullopt;
    int digits[8] = {};
    for (size_t i = 0; i < n; ++i) {
        digits[i] = HexDigit(hex[i]);
        if (digits[i] < 0) return std::nullopt;
    }
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    const bool shortForm = n <= 4;
    const size_t count = shortForm ? n : n / 2;
    for (size_t i = 0; i < count; ++i) {
        // A short digit stands for itself doubled, and times 17 does that: 8 gives 136, which is
        // 0x88. So "f80" and "ff8800" are the same colour.
        const int value = shortForm ? digits[i] * 17 : digits[2 * i] * 16 + digits[2 * i + 1];
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

// Strips one pair of matching quotes. Mismatched ones stay and make the value fail later; the
// length test stops a lone quote from matching itself.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The number must fill the value, so "20px" is refused. Zero is refused as well, since a size of 0
// in a run means the caller's base size, and the negated test also catches NaN.
std::optional<float> ParseSize(std::string_view value) {
    value = Unquote(value);
    float size = 0.0f;
    const char* end = value.data() + value.size();
    const auto [ptr, ec] = std::from_chars(value.data(), end, size);
    // Sizes past a few screens of text are typos; refusing them keeps the layout sane.
    if (ec != std::errc() || ptr != end || !(size > 0.0f) || size > 1000.0f) return std::nullopt;
    return size;
}

// The combined effect of the open tags at one depth. The defaults describe text outside any tag.
struct Style {
    float size = 0.0f;
    Color color{1.0f, 1.0f, 1.0f, 1.0f};
    bool hasColor = false;
};

// Without hasColor the colour values mean nothing and are left out. Exact float comparison works
// because styles are copied from one another, not recomputed.
bool SameStyle(const RichTextRun& run, const Style& style) {
    if (run.size != style.size || run.hasColor != style.hasColor) return false;
    if (!style.hasColor) return true;
    return run.color.r == style.color.r && run.color.g == style.color.g &&
           run.color.b == style.color.b && run.color.a == style.color.a;
}

enum class TagKind { Size, Color };

// Good for one Parse: the runs are moved out at the end and tags left open stay on the stack.
class RichTextParser {
public:
    std::vector<RichTextRun> Parse(std::string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (text[i] == '<') {
                // A stray "<" may pair with the ">" of a later tag. In "a < b <size=20>" the first
                // try sees " b <size=20", which is no known name, so one character is kept as text
                // and the real tag is tried when the scan reaches it.
                const size_t close = text.find('>', i + 1);
                if (close != std::string_view::npos &&
                    ApplyTag(text.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            }
            Append(text[i]);
            ++i;
        }
        return std::move(runs_);
    }

private:
    // Applies a tag's effect; false when it is not one we know, so it is drawn as text.
    bool ApplyTag(std::string_view tag) {
        if (!tag.empty() && tag.front() == '/') {
            const std::string_view name = tag.substr(1);
            if (EqualsIgnoreCase(name, "size")) return Pop(TagKind::Size);
            if (EqualsIgnoreCase(name, "color")) return Pop(TagKind::Color);
            return false;
        }
        const size_t eq = tag.find('=');
        if (eq == std::string_view::npos) return false;
        const std::string_view name = tag.substr(0, eq);
        const std::string_view value = tag.substr(eq + 1);
        // Starts from the style in force, so a size tag keeps the colour around it and a colour
        // tag keeps the size.
        Style next = Current();
        if (EqualsIgnoreCase(name, "size")) {
            const std::optional<float> size = ParseSize(value);
            if (!size) return false;
            next.size = *size;
            Push(TagKind::Size, next);
            return true;
        }
        if (EqualsIgnoreCase(name, "color")) {
            const std::optional<Color> color = ParseColorName(Unquote(value));
            if (!color) return false;
            next.color = *color;
            next.hasColor = true;
            Push(TagKind::Color, next);
            return true;
        }
        return false;
    }

    Style Current() const { return stack_.empty() ? Style{} : stack_.back().style; }

    void Push(TagKind kind, const Style& style) { stack_.push_back({kind, style}); }

    // A closing tag ends the innermost open tag of its kind; a closing tag with nothing of its
    // kind open is not a tag.
    bool Pop(TagKind kind) {
        // Searches from the innermost tag outwards; the decrement inside the test lets the
        // unsigned index reach 0 without wrapping.
        for (size_t i = stack_.size(); i-- > 0;) {
            if (stack_[i].kind != kind) continue;
            // Tags opened inside the closed one keep their own effect but no longer inherit
            // it: rebuild the styles above from what is beneath.
            stack_.erase(stack_.begin() + static_cast<std::ptrdiff_t>(i));
            // Goes upwards because each entry builds on the one below, already rebuilt. In
            // "<size=20><color=red>a</size>b" the colour entry moves to index 0 and restarts from
            // the default style, so b is red at the base size.
            for (size_t j = i; j < stack_.size(); ++j) {
                const Style below = j == 0 ? Style{} : stack_[j - 1].style;
                Style restyled = below;
                if (stack_[j].kind == TagKind::Size) {
                    restyled.size = stack_[j].style.size;
                } else {
                    restyled.color = stack_[j].style.color;
                    restyled.hasColor = true;
                }
                stack_[j].style = restyled;
            }
            return true;
        }
        return false;
    }

    // Works on bytes. A run is created only when there is a character to put in it, so
    // "<color=red></color>" yields none, and UTF-8 sequences stay whole because styles change at
    // tags alone.
    void Append(char c) {
        const Style style = Current();
        if (runs_.empty() || !SameStyle(runs_.back(), style)) {
            runs_.push_back({std::string(), style.size, style.color, style.hasColor});
        }
        runs_.back().text.push_back(c);
    }

    struct Open {
        TagKind kind;
        Style style;
    };
    // Outermost tag first.
    std::vector<Open> stack_;
    std::vector<RichTextRun> runs_;
};

}  // namespace

// Quotes are not stripped here; ApplyTag does that before calling.
std::optional<Color> ParseColorName(std::string_view name) {
    if (!name.empty() && name.front() == '#') return ParseHexColor(name.substr(1));
    for (const NamedColor& named : NAMED_COLORS) {
        if (EqualsIgnoreCase(named.name, name)) {
            // Orange, 0xffa500, splits into 255, 165 and 0, giving about 1, 0.647 and 0.
            return Color{static_cast<float>((named.rgb >> 16) & 0xff) / 255.0f,
                         static_cast<float>((named.rgb >> 8) & 0xff) / 255.0f,
                         static_cast<float>(named.rgb & 0xff) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

// A fresh parser for each call keeps tags left open in one text from styling the next.
std::vector<RichTextRun> ParseRichText(std::string_view text) {
    return RichTextParser().Parse(text);
}

}  // namespace dg
