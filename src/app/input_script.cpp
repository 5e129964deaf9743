/*
 * Turns a text script of timed input into a list of events and plays that list into an InputMapper
 * as game time advances. Loading reads the file and hands its text to the parser, which splits
 * each line into words, builds one event from it (two for a click) and gives up at the first bad
 * line. The player keeps a cursor into the events and stops at the first one not yet due, so it
 * relies on the parser's rule that times never go backwards. One key table serves both reading
 * names and writing them.
 */
#include "app/input_script.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <charconv>
#include <cmath>

#include "app/input_mapping.h"
#include "platform/assets/file_text.h"

namespace dg {

namespace {

// The words are views into `line`, so they hold only while the script's text does. '\r' counts as
// a blank, so a file with CRLF line ends gives the same words as one with LF.
std::vector<std::string_view> Words(std::string_view line) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i) words.push_back(line.substr(i, j - i));
        i = j;
    }
    return words;
}

// The whole word must be used up: "1.5s" parses as 1.5 but leaves "s", so it fails. The isfinite
// test is needed because from_chars accepts "inf" and "nan".
bool ToNumber(std::string_view word, double& out) {
    // from_chars for double is in g++ 12; it also refuses "1e" and "0x..." as we want.
    const char* end = word.data() + word.size();
    auto [ptr, ec] = std::from_chars(word.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Read in both directions: KeyNamed looks up a script's word, ScriptKeyName gives the recorder its
// name. A key missing here can be neither scripted nor recorded.
constexpr std::pair<std::string_view, Key> KEYS[] = {
    {"W", Key::W},           {"A", Key::A},         {"S", Key::S},         {"D", Key::D},
    {"Up", Key::Up},         {"Down", Key::Down},   {"Left", Key::Left},   {"Right", Key::Right},
    {"Escape", Key::Escape}, {"Space", Key::Space}, {"Enter", Key::Enter}, {"F3", Key::F3},
    {"F9", Key::F9},         {"F10", Key::F10},
};

// The sizes are compared first because std::equal reads as many characters from `name` as `n` has;
// a shorter `name` would be read past its end.
std::optional<Key> KeyNamed(std::string_view name) {
    for (const auto& [n, k] : KEYS) {
        if (n.size() == name.size() &&
            std::equal(n.begin(), n.end(), name.begin(),
                       [](char a, char b) { return std::tolower(a) == std::tolower(b); }))
            return k;
    }
    return std::nullopt;
}

}  // namespace

std::string_view ScriptKeyName(Key key) {
    for (const auto& [n, k] : KEYS) {
        if (k == key) return n;
    }
    return {};
}

std::optional<InputScript> InputScript::Parse(std::string_view text, std::string_view name,
                                              std::string& error) {
    // Editors on some systems start a UTF-8 file with a byte-order mark; it is no event.
    constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";
    if (text.substr(0, BYTE_ORDER_MARK.size()) == BYTE_ORDER_MARK)
        text.remove_prefix(BYTE_ORDER_MARK.size());
    InputScript script;
    int lineNumber = 0;
    double lastTime = 0.0;
    size_t start = 0;
    // With <= a text ending in '\n' gets one last empty line: for "a\n" the second pass starts at
    // 2, equal to the size, finds no words and leaves the loop.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        const std::vector<std::string_view> w = Words(line);
        // Tested before the plain '#' case, which would otherwise skip the notes as comments.
        if (!w.empty() && w[0].substr(0, 2) == "#@") {
            const std::string_view rest = line.substr(line.find("#@") + 2);
            if (std::string why = script.notes.Read(rest); !why.empty()) {
                error = fmt::format("{}:{}: {} (in \"{}\")", name, lineNumber, why, line);
                return std::nullopt;
            }
            if (end == text.size()) break;
            continue;
        }
        if (w.empty() || w[0][0] == '#') {
            if (end == text.size()) break;
            continue;
        }
        const auto fail = [&](const std::string& what) {
            error = fmt::format("{}:{}: {} (in \"{}\")", name, lineNumber, what, line);
            return std::nullopt;
        };
        // A missing word fails just like a malformed one, so callers need no separate length
        // check.
        const auto number = [&](size_t i, double& out) {
            return i < w.size() && ToNumber(w[i], out);
        };
        InputScriptEvent e;
        e.line = lineNumber;
        if (!number(0, e.time) || e.time < 0.0)
            return fail("expected a time in seconds (0 or more) first");
        // Equal times are allowed and keep their file order.
        if (e.time < lastTime) return fail("the time goes backwards");
        lastTime = e.time;
        if (w.size() < 2) return fail("expected a verb after the time");
        const std::string_view verb = w[1];
        // Set by `position` rather than reported there, so that a huge number gets its own message
        // below instead of the verb's usage line.
        bool offCanvas = false;
        const auto position = [&](size_t i) {
            double x = 0, y = 0;
            if (!number(i, x) || !number(i + 1, y)) return false;
            // Positions are floats in the game; a larger number has no float value.
            offCanvas = std::fabs(x) > FLT_MAX || std::fabs(y) > FLT_MAX;
            if (!offCanvas) e.position = {static_cast<float>(x), static_cast<float>(y)};
            e.hasPosition = true;
            return true;
        };
        // Counts the time and the verb too: "0.5 down 540 1400" is 4 words.
        size_t expected = 0;
        if (verb == "down" || verb == "move" || verb == "click") {
            if (!position(2)) return fail("expected: <time> " + std::string(verb) + " X Y");
            expected = 4;
            e.kind = verb == "move" ? InputScriptEvent::Kind::Move : InputScriptEvent::Kind::Down;
        } else if (verb == "drag") {
            if (!position(2) || !number(4, e.duration) || e.duration < 0.0)
                return fail("expected: <time> drag X Y SECONDS");
            expected = 5;
            e.kind = InputScriptEvent::Kind::Drag;
        } else if (verb == "up") {
            e.kind = InputScriptEvent::Kind::Up;
            expected = 2;
            // Without a position hasPosition stays false, and the player releases at the mapper's
            // last pointer position.
            if (w.size() > 2) {
                if (!position(2)) return fail("expected: <time> up [X Y]");
                expected = 4;
            }
        } else if (verb == "key") {
            if (w.size() < 4) return fail("expected: <time> key NAME down|up");
            const auto key = KeyNamed(w[2]);
            if (!key) {
                return fail(
                    fmt::format("unknown key \"{}\" (W A S D Up Down Left Right Escape "
                                "Space Enter F9 F10)",
                                w[2]));
            }
            if (w[3] != "down" && w[3] != "up") return fail("a key goes \"down\" or \"up\"");
            e.kind = InputScriptEvent::Kind::Key;
            e.key = *key;
            e.keyDown = w[3] == "down";
            expected = 4;
        } else if (verb == "stick") {
            double x = 0, y = 0;
            if (!number(2, x) || !number(3, y) || std::fabs(x) > 1.0 || std::fabs(y) > 1.0)
                return fail("expected: <time> stick X Y with X and Y in [-1, 1]");
            e.kind = InputScriptEvent::Kind::Stick;
            e.stick = {static_cast<float>(x), static_cast<float>(y)};
            expected = 4;
        } else if (verb == "blur") {
            e.kind = InputScriptEvent::Kind::Blur;
            expected = 2;
        } else {
            return fail(
                fmt::format("unknown verb \"{}\" (down, move, drag, up, click, key, "
                            "stick, blur)",
                            verb));
        }
        if (offCanvas) return fail("the position is too far off the canvas");
        // Lines with too few words have already failed in their verb's branch, so a mismatch here
        // means extra ones.
        if (w.size() != expected) return fail("too many words");
        script.events.push_back(e);
        // The release also moves lastTime on, which keeps the events sorted: after "3.0 click 540
        // 1500" a line at 3.01 is refused, since the release is at about 3.0167.
        if (verb == "click") {
            InputScriptEvent up = e;
            up.kind = InputScriptEvent::Kind::Up;
            // A frame later: a press and release in one frame would be no tap for the game.
            up.time = e.time + 1.0 / 60.0;
            script.events.push_back(up);
            lastTime = up.time;
        }
        if (end == text.size()) break;
    }
    return script;
}

// The path doubles as the script's name, so parse errors start with the path and the line number.
std::optional<InputScript> InputScript::Load(const std::filesystem::path& path,
                                             std::string& error) {
    std::string problem;
    const std::optional<std::string> text = ReadFileText(path, problem);
    if (!text) {
        error = fmt::format("{}: {}", path.string(), problem);
        return std::nullopt;
    }
    return Parse(*text, path.string(), error);
}

void InputScriptPlayer::Apply(double gameTime, InputMapper& mapper) {
    constexpr double SLACK = 1e-6;  // float sums of 1/60 must still reach a whole second
    const ScreenMapping& m = mapper.Mapping();
    // The running drag steps before new events are applied, so a drag ending at 1.6 reaches its
    // target before an "up" at 1.6 is sent. A drag from 0.6 to 1.6 is a quarter of the way at
    // 0.85. The comparison guards the division: a tiny duration can vanish when added to the start
    // time, leaving both ends equal.
    if (dragging_) {
        const double t =
            dragEnd_ > dragStart_
                ? std::clamp((gameTime - dragStart_) / (dragEnd_ - dragStart_), 0.0, 1.0)
                : 1.0;
        mapper.PointerMove(Vector2::Lerp(dragFrom_, dragTo_, static_cast<float>(t)));
        if (t >= 1.0) dragging_ = false;
    }
    // A long frame applies all the events it has passed, in order, not just one.
    while (next_ < script_.events.size() && script_.events[next_].time <= gameTime + SLACK) {
        const InputScriptEvent& e = script_.events[next_++];
        // Converted when the event is applied, so the position follows the mapper's current
        // mapping rather than one fixed at load time.
        const Vector2 at =
            e.hasPosition ? m.TopDownCanvasToScreen(e.position) : mapper.LastPointer();
        switch (e.kind) {
            case InputScriptEvent::Kind::Down:
                mapper.PointerDown(at);
                break;
            case InputScriptEvent::Kind::Move:
                mapper.PointerMove(at);
                break;
            case InputScriptEvent::Kind::Up:
                mapper.PointerUp(at);
                break;
            case InputScriptEvent::Kind::Key:
                mapper.KeyChanged(e.key, e.keyDown);
                break;
            case InputScriptEvent::Kind::Stick:
                mapper.SetStick(e.stick);
                break;
            case InputScriptEvent::Kind::Blur:
                mapper.FocusLost();
                break;
            // Timed from the event's own time, not the frame's, so a drag picked up by a late
            // frame still ends on schedule. Its first step comes with the next call. A new drag
            // replaces one still running.
            case InputScriptEvent::Kind::Drag:
                dragging_ = true;
                dragFrom_ = mapper.LastPointer();
                dragTo_ = at;
                dragStart_ = e.time;
                dragEnd_ = e.time + e.duration;
                // Moves at once: left to the next call, the move would come after an "up" written
                // for the same time.
                if (e.duration <= 0.0) {
                    mapper.PointerMove(at);
                    dragging_ = false;
                }
                break;
        }
    }
}

}  // namespace dg
