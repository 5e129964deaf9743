// The input-script reader, and the player that replays what it read into the program's input
// path. A script is the program's command-line input: whatever it holds, it is either refused
// with the line named or read into events the game can take (times in order, finite numbers,
// the stick inside its square).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/input_mapping.h"
#include "app/input_script.h"
#include "app/screen_mapping.h"
#include "fuzz_support.h"
#include "platform/scene/engine.h"

namespace dg::fuzz {
namespace {

bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

void ExpectPlayable(const InputScript& script) {
    double last = 0.0;
    for (const InputScriptEvent& e : script.events) {
        Expect(std::isfinite(e.time) && e.time >= last, "event times are not finite and in order");
        last = e.time;
        Expect(e.line > 0, "an event has no line number");
        Expect(!e.hasPosition || Finite(e.position), "a position is not a finite number");
        Expect(std::isfinite(e.duration) && e.duration >= 0.0, "a drag lasts no finite time");
        Expect(Finite(e.stick) && std::fabs(e.stick.x) <= 1.0f && std::fabs(e.stick.y) <= 1.0f,
               "the stick is outside [-1, 1]");
    }
}

// Each event at its own time, a drag also halfway through, and a frame after each, as the
// program's loop would reach them.
void Play(const InputScript& script) {
    Engine engine;
    InputMapper input(engine);
    input.SetDevicesEnabled(false);
    input.SetMapping(ScreenMapping::ForWindow(540.0f, 960.0f));
    InputScriptPlayer player(script);
    constexpr float FRAME = 1.0f / 60.0f;
    for (const InputScriptEvent& e : script.events) {
        for (double t : {e.time, e.time + e.duration * 0.5, e.time + e.duration + FRAME}) {
            player.Apply(t, input);
            engine.Tick(FRAME);
        }
    }
    Expect(player.Finished(), "the player did not reach the end of the script");
}

}  // namespace
}  // namespace dg::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {  // NOLINT
    using namespace dg;
    using namespace dg::fuzz;
    std::string error;
    const auto script = InputScript::Parse(AsText(data, size), "fuzz.script", error);
    if (!script) {
        Expect(error.rfind("fuzz.script:", 0) == 0, "a refused script's message names no line");
        return 0;
    }
    ExpectPlayable(*script);
    Play(*script);
    return 0;
}
