// A component with timed routines (co_await Wait(seconds) / NextFrame()), ticked headless.
#include <cstdio>
#include <vector>

#include "platform/scene/engine.h"
#include "platform/scene/scene.h"

using namespace dg;

// Fires a volley of shots a fixed time apart while a second routine counts frames, then
// stops that one through its handle.
class Turret : public Component {
    DG_COMPONENT(Turret)
public:
    std::vector<int64_t> shotFrames;
    int spinFrames = 0;
    bool done = false;

    void Start() override {
        spin_ = StartRoutine(Spin());
        StartRoutine(Volley(3, 0.25f));  // runs up to its first co_await right here
    }

private:
    Routine Volley(int shots, float interval) {
        for (int i = 0; i < shots; ++i) {
            shotFrames.push_back(time().frameCount);
            std::printf("shot %d at frame %lld (%.3f s)\n", i + 1,
                        static_cast<long long>(time().frameCount), time().timeSinceLevelLoad);
            co_await Wait(interval);
        }
        co_await Reload();  // awaiting a routine runs it to its end first
        StopRoutine(spin_);
        done = true;
    }

    Routine Reload() {
        for (int i = 0; i < 2; ++i)
            co_await NextFrame();
        std::printf("reloaded at frame %lld\n", static_cast<long long>(time().frameCount));
    }

    Routine Spin() {
        for (;;) {
            ++spinFrames;
            co_await NextFrame();
        }
    }

    RoutineHandle spin_;
};

int main() {
    Engine engine;
    Turret* turret = nullptr;
    engine.RegisterScene("Range", [&](Scene& scene) {
        turret = &scene.CreateObject("turret").AddComponent<Turret>();
    });
    engine.LoadScene("Range");  // builds the scene and runs Start: the first shot is fired

    while (!turret->done && turret->time().frameCount < 600)
        engine.Tick(1.0f / 60.0f);
    const int spinsAtStop = turret->spinFrames;
    for (int i = 0; i < 30; ++i)
        engine.Tick(1.0f / 60.0f);  // the stopped spinner does not run again

    // A 0.25 s wait at 60 fps takes exactly 15 frames.
    const std::vector<int64_t> expected{0, 15, 30};
    const bool ok =
        turret->done && turret->shotFrames == expected && turret->spinFrames == spinsAtStop;
    std::printf("%s: %zu shots 15 frames apart, spinner ran %d frames and stopped\n",
                ok ? "ok" : "FAILED", turret->shotFrames.size(), turret->spinFrames);
    return ok ? 0 : 1;
}
