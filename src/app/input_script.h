#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/replay_notes.h"
#include "platform/input/input.h"
#include "platform/math/vector2.h"

namespace dg {

class InputMapper;

// A timed list of input events replayed as if a person made them.
//
// One event per line: a time in seconds of game time from the start, a verb and its
// arguments. Blank lines and lines starting with '#' are skipped. Positions are pixels of
// the 1080 x 1920 interface canvas with the origin at the top-left and y down (as read off a
// screenshot scaled to 1080 x 1920), whatever the window's size.
//
//   0.5 down 540 1400       press the pointer (mouse button / finger) there
//   0.6 move 600 1300       move it (held or not)
//   0.6 drag 700 1100 1.0   move it from where it is to 700 1100 over 1 s, a step each frame
//   2.0 up                  release it where it is (or: 2.0 up 700 1100)
//   3.0 click 540 1500      press and release there (the release a frame later)
//   1.0 key W down          a key: W A S D Up Down Left Right Escape Space Enter
//   1.5 key W up
//   4.0 stick 0.5 -1        the game controller's left stick (x right, y up, -1..1)
//
// Times must not go backwards. Events whose time has come are applied before the frame's
// update, in file order.
struct InputScriptEvent {
    enum class Kind { Down, Move, Drag, Up, Key, Stick, Blur };
    double time = 0.0;
    Kind kind = Kind::Move;
    Vector2 position{};  // canvas, y down
    bool hasPosition = false;
    double duration = 0.0;  // Drag
    Key key = Key::Count;
    bool keyDown = false;
    Vector2 stick{};
    int line = 0;
};

struct InputScript {
    std::vector<InputScriptEvent> events;
    ReplayNotes notes;  // what a recorded run says about itself ("#@" lines)

    // Error: "<name>:<line>: <what is wrong>" for the first bad line.
    static std::optional<InputScript> Parse(std::string_view text, std::string_view name,
                                            std::string& error);
    static std::optional<InputScript> Load(const std::filesystem::path& path, std::string& error);
};

// The name a script gives the key (W, Up, Enter, ...); empty for a key no script names.
std::string_view ScriptKeyName(Key key);

// Plays a script into an InputMapper frame by frame.
class InputScriptPlayer {
public:
    explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}
    // Applies every event due at `gameTime` (seconds), and advances a drag in progress.
    void Apply(double gameTime, InputMapper& mapper);
    // Every event applied and no drag in progress.
    bool Finished() const { return next_ >= script_.events.size() && !dragging_; }

private:
    InputScript script_;
    size_t next_ = 0;
    bool dragging_ = false;
    Vector2 dragFrom_{}, dragTo_{};  // screen
    double dragStart_ = 0.0, dragEnd_ = 0.0;
};

}  // namespace dg
