#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/replay_notes.h"
#include "app/state_hash.h"
#include "platform/input/input.h"
#include "platform/math/vector2.h"

namespace dg {

// Writes a run as an input script the program reads back with --input-script: the seed and
// the window in "#@" notes, every pointer, key and stick event at the game time of the frame
// it reached the game, the state hashes as they are taken, and the end of the run. Lines go
// out as they come, so a run that is killed still leaves what it played.
class InputRecorder {
public:
    // Creates (or, with `replace`, overwrites) the file; null with the reason when it cannot.
    static std::unique_ptr<InputRecorder> Open(const std::filesystem::path& path, bool replace,
                                               std::string& error);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    void Begin(uint64_t seed, int windowWidth, int windowHeight, uint64_t today, bool daily);
    // The game time of the frame the next events reach.
    void SetTime(double seconds) { time_ = seconds; }
    // `verb`: down, move or up; `canvas`: 1080 x 1920 interface canvas, y down.
    void Pointer(std::string_view verb, Vector2 canvas);
    void KeyChanged(Key key, bool down);
    void Stick(Vector2 stick);
    void FocusLost();
    void Hash(const HashMark& mark);
    // Writes the end of the run and closes the file; false with the reason when any of it
    // could not be written.
    bool Finish(int64_t frames, const RunResult& result, std::string& error);
    const std::filesystem::path& Path() const { return path_; }

private:
    InputRecorder(std::FILE* file, std::filesystem::path path)
        : file_(file), path_(std::move(path)) {}
    void Line(const std::string& text);

    std::FILE* file_ = nullptr;  // owned; closed by Finish or the destructor
    std::filesystem::path path_;
    double time_ = 0.0;
    bool failed_ = false;
};

}  // namespace dg
