#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/replay_notes.h"
#include "app/state_hash.h"

namespace dg {

class InputRecorder;
class Scene;

// The run as it stands, for the end of a recording and of a replay.
RunResult ResultOf(Scene* scene);

// Watches one run frame by frame: takes the state hashes, hands them to the recording (if
// any) and compares them with those of the recording being replayed (if any).
class ReplayWatch {
public:
    // Either may be null; both must outlive the watch.
    ReplayWatch(InputRecorder* recorder, const ReplayNotes* replayed)
        : recorder_(recorder), replayed_(replayed) {}

    // After every frame's update, with the frames simulated so far.
    void AfterFrame(int64_t frames, Scene* scene);
    // At the end of the run: closes the recording and says how the replay went (on standard
    // output when it agrees, standard error when not). Returns false when the recording could
    // not be written or the replay drifted.
    bool Finish(int64_t frames, Scene* scene);

    // The first second of game time whose hash differs from the recording's; none yet.
    std::optional<double> DriftSecond() const { return drift_; }

private:
    InputRecorder* recorder_;
    const ReplayNotes* replayed_;
    StateHashTrail trail_;
    size_t compared_ = 0;  // recorded hashes checked so far
    std::optional<double> drift_;
    std::string driftText_;
};

}  // namespace dg
