// A headless scene: boats moved by a parallel transform job, finishers told through an Event<>.
#include <cstdio>

#include "platform/jobs/native_array.h"
#include "platform/jobs/parallel_for.h"
#include "platform/jobs/transform_access_array.h"
#include "platform/scene/engine.h"
#include "platform/scene/event.h"
#include "platform/scene/scene.h"

using namespace dg;

constexpr int BOATS = 2000;
constexpr float FINISH_X = 20.0f;

// One slot per boat: move it along x at its own speed. A job writes only its own slot.
struct SailJob {
    const NativeArray<float>* speeds;
    float dt;
    void Execute(int index, TransformAccess& boat) {
        boat.SetPosition(boat.Position() + Vector3::Right() * ((*speeds)[index] * dt));
    }
};

// Owns the fleet: moves every boat each frame, then tells who crossed the line.
class Regatta : public Component {
    DG_COMPONENT(Regatta)
public:
    Event<int, float> finished;  // boat index, time of arrival

    void Awake() override {
        speeds_ = NativeArray<float>(BOATS);
        arrived_ = NativeArray<bool>(BOATS);
        for (int i = 0; i < BOATS; ++i) {
            GameObject& boat = scene().CreateObject("boat", &transform());
            boat.transform().SetLocalPosition({0.0f, 0.0f, static_cast<float>(i)});
            boats_.Add(&boat.transform());
            speeds_[i] = 2.0f + static_cast<float>(i % 100) * 0.05f;  // 2 to 6.95 m/s
        }
    }

    void Update() override {
        SailJob job{&speeds_, time().deltaTime};
        Complete(ScheduleParallelFor(boats_, job));
        // Events are raised on the main thread, after the job.
        for (int i = 0; i < BOATS; ++i) {
            if (!arrived_[i] && boats_[i]->Position().x >= FINISH_X) {
                arrived_[i] = true;
                finished.Invoke(i, time().TimeSinceLevelLoad());
            }
        }
    }

private:
    TransformAccessArray boats_{BOATS};
    NativeArray<float> speeds_;
    NativeArray<bool> arrived_;
};

// Listens to the regatta; knows nothing of boats or jobs.
class Scoreboard : public Component {
    DG_COMPONENT(Scoreboard)
public:
    explicit Scoreboard(Regatta& regatta) : regatta_(regatta) {}
    int arrivals = 0;
    float lastTime = 0.0f;

    void OnEnable() override {
        token_ = regatta_->finished.Add([this](int boat, float when) {
            if (++arrivals <= 3) std::printf("#%d: boat %d at %.2f s\n", arrivals, boat, when);
            lastTime = when;
        });
    }
    void OnDisable() override {
        if (regatta_) regatta_->finished.Remove(token_);  // a Ref tests false once it is gone
    }

private:
    Ref<Regatta> regatta_;
    EventToken token_ = 0;
};

int main() {
    Engine engine;
    engine.RegisterScene("Regatta", [](Scene& scene) {
        GameObject& race = scene.CreateObject("race");
        Regatta& regatta = race.AddComponent<Regatta>();
        race.AddComponent<Scoreboard>(regatta);
    });
    engine.LoadScene("Regatta");
    Scoreboard& board = *engine.ActiveScene()->FindObjectOfType<Scoreboard>();

    int frames = 0;
    for (; board.arrivals < BOATS && frames < 1200; ++frames)
        engine.Tick(1.0f / 60.0f);

    // The slowest boat (2 m/s) needs 10 s for 20 m: 600 frames at 60 fps.
    const bool ok = board.arrivals == BOATS && frames >= 599 && frames <= 601;
    std::printf("%s: %d boats finished in %d frames, the last at %.2f s\n", ok ? "ok" : "FAILED",
                board.arrivals, frames, board.lastTime);
    return ok ? 0 : 1;
}
