/*
 * Turns the text of one note line into a typed field of ReplayNotes. Read splits the line into
 * words, picks a branch by the first one and parses the others into locals. A field is assigned
 * after the whole line has passed, so a refused line leaves the notes as they were. Lines may come
 * in any order, and a repeated note replaces the earlier value, except that hashes are appended
 * and must rise in time.
 */
#include "app/replay_notes.h"

#include <fmt/core.h>

#include <charconv>
#include <cmath>

namespace dg {

namespace {

// The words are views into text, so they must not outlive it. Carriage returns count as blanks,
// which lets lines with Windows endings parse the same.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < text.size() && text[j] != ' ' && text[j] != '\t' && text[j] != '\r')
            ++j;
        // Trailing blanks leave j equal to i at the end of the text; the test keeps that from
        // adding an empty word.
        if (j > i) words.push_back(text.substr(i, j - i));
        i = j;
    }
    return words;
}

// Accepts a word only if the number fills it: "12x" stops at the x and is refused, as are a
// leading plus and a value too large for T. out changes on success alone. Callers name T where the
// two bounds have different types, since deduction would fail.
template <class T>
bool Whole(std::string_view word, T min, T max, T& out, int base = 10) {
    T value{};
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value, base);
    if (ec != std::errc() || end != word.data() + word.size() || value < min || value > max)
        return false;
    out = value;
    return true;
}

bool Real(std::string_view word, double max, double& out) {
    double value = 0.0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars also reads "nan" and "inf". The range test is written as a negation so that NaN,
    // for which both comparisons are false, is refused too.
    if (ec != std::errc() || end != word.data() + word.size() || !(value >= 0.0 && value <= max))
        return false;
    out = value;
    return true;
}

// Read divides this by 60 to cap times as well: 6000000 seconds.
constexpr int64_t MAX_FRAMES = 360000000;  // as --frames
constexpr int MAX_COUNT = 1000000000;

}  // namespace

std::string ReplayNotes::Read(std::string_view rest) {
    const std::vector<std::string_view> w = Words(rest);
    if (w.empty())
        return "expected a note after \"#@\" (seed, window, today, daily, hash, frames, result)";
    const std::string_view what = w[0];
    if (what == "seed") {
        uint64_t value = 0;
        if (w.size() != 2 || !Whole<uint64_t>(w[1], 0, UINT64_MAX, value))
            return "expected: #@ seed N (0 to 18446744073709551615)";
        seed = value;
    } else if (what == "window") {
        int width = 0, height = 0;
        if (w.size() != 3 || !Whole(w[1], 64, 16384, width) || !Whole(w[2], 64, 16384, height))
            return "expected: #@ window WIDTH HEIGHT (64 to 16384 pixels)";
        window = std::pair{width, height};
    } else if (what == "today") {
        uint64_t value = 0;
        if (w.size() != 2 || !Whole<uint64_t>(w[1], 1, UINT64_MAX, value))
            return "expected: #@ today N (the day's seed, e.g. 20261225)";
        today = value;
    } else if (what == "daily") {
        if (w.size() != 1) return "expected: #@ daily";
        daily = true;
    } else if (what == "hash") {
        HashMark mark;
        // The length is checked apart from the value because from_chars would take fewer digits;
        // small hashes need their leading zeros.
        if (w.size() != 3 || !Real(w[1], static_cast<double>(MAX_FRAMES) / 60.0, mark.seconds) ||
            w[2].size() != 16 || !Whole<uint64_t>(w[2], 0, UINT64_MAX, mark.hash, 16))
            return "expected: #@ hash SECONDS HEX (16 hex digits)";
        // ReplayWatch goes through the hashes once, front to back, and relies on this order. An
        // equal time is refused too.
        if (!hashes.empty() && mark.seconds <= hashes.back().seconds)
            return "the hash times must rise";
        hashes.push_back(mark);
    } else if (what == "frames") {
        int64_t value = 0;
        if (w.size() != 2 || !Whole<int64_t>(w[1], 1, MAX_FRAMES, value))
            return fmt::format("expected: #@ frames N (1 to {})", MAX_FRAMES);
        frames = value;
    } else if (what == "result") {
        RunResult r;
        if (w.size() != 5 || !Whole(w[1], 0, MAX_COUNT, r.kills) ||
            !Whole(w[2], 1, MAX_COUNT, r.level) || !Whole(w[3], 0, MAX_COUNT, r.modules) ||
            !Real(w[4], static_cast<double>(MAX_FRAMES) / 60.0, r.secondsSurvived))
            return "expected: #@ result KILLS LEVEL MODULES SECONDS";
        result = r;
    } else {
        return fmt::format("unknown note \"{}\" (seed, window, today, daily, hash, frames, result)",
                           what);
    }
    return {};
}

// Seconds are rounded to two decimals, so 118.504 gives "118.50". ReplayWatch::Finish compares
// these texts, which hides smaller differences.
std::string ResultText(const RunResult& result) {
    return fmt::format("{} {} {} {:.2f}", result.kills, result.level, result.modules,
                       result.secondsSurvived);
}

}  // namespace dg
