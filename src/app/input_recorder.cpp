#include "app/input_recorder.h"

#include <fmt/core.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "app/input_script.h"

namespace dg {

std::unique_ptr<InputRecorder> InputRecorder::Open(const std::filesystem::path& path, bool replace,
                                                   std::string& error) {
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // A directory, a pipe or a device: writing there would fail or block.
        error = fmt::format("{}: not a regular file", path.string());
        return nullptr;
    }
    // "x": a name the game chose itself never replaces another recording.
    std::FILE* file = std::fopen(path.c_str(), replace ? "wb" : "wbx");
    if (!file) {
        error = fmt::format("{}: {}", path.string(), std::strerror(errno));
        return nullptr;
    }
    return std::unique_ptr<InputRecorder>(new InputRecorder(file, path));
}

InputRecorder::~InputRecorder() {
    if (file_) std::fclose(file_);
}

void InputRecorder::Line(const std::string& text) {
    if (!file_ || failed_) return;
    if (std::fputs(text.c_str(), file_) < 0 || std::fputc('\n', file_) == EOF) failed_ = true;
}

void InputRecorder::Begin(uint64_t seed, int windowWidth, int windowHeight, uint64_t today,
                          bool daily) {
    Line("# A recorded run of Driftgrid: replay it with driftgrid --input-script FILE");
    Line(fmt::format("#@ seed {}", seed));
    Line(fmt::format("#@ window {} {}", windowWidth, windowHeight));
    if (today != 0) Line(fmt::format("#@ today {}", today));
    if (daily) Line("#@ daily");
}

// Times and positions are written in the shortest form that reads back to the same double,
// so a replay reaches the same frame and the same pixel.
void InputRecorder::Pointer(std::string_view verb, Vector2 canvas) {
    Line(fmt::format("{} {} {} {}", time_, verb, static_cast<double>(canvas.x),
                     static_cast<double>(canvas.y)));
}

void InputRecorder::KeyChanged(Key key, bool down) {
    const std::string_view name = ScriptKeyName(key);
    if (name.empty()) return;  // F11 and the like: the window's business, not the game's
    Line(fmt::format("{} key {} {}", time_, name, down ? "down" : "up"));
}

void InputRecorder::FocusLost() {
    Line(fmt::format("{} blur", time_));
}

void InputRecorder::Stick(Vector2 stick) {
    Line(fmt::format("{} stick {} {}", time_, static_cast<double>(stick.x),
                     static_cast<double>(stick.y)));
}

void InputRecorder::Hash(const HashMark& mark) {
    Line(fmt::format("#@ hash {} {}", mark.seconds, HashText(mark.hash)));
    // Once every ten seconds: what was played is on disk should the program be killed.
    if (file_ && std::fflush(file_) != 0) failed_ = true;
}

bool InputRecorder::Finish(int64_t frames, const RunResult& result, std::string& error) {
    Line(fmt::format("#@ frames {}", frames));
    Line("#@ result " + ResultText(result));
    const bool flushed = file_ && std::fflush(file_) == 0;
    const int flushError = errno;
    const bool closed = file_ && std::fclose(file_) == 0;
    file_ = nullptr;
    if (failed_ || !flushed || !closed) {
        error = fmt::format("{}: {}", path_.string(), std::strerror(flushed ? errno : flushError));
        return false;
    }
    return true;
}

}  // namespace dg
