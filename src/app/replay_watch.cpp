/*
 * Checks a run against its recording while it plays, and can record it at the same time.
 * AfterFrame samples the state hash, passes each new mark to the recorder and moves a cursor
 * through the recorded hashes. The first mismatch is kept and ends the comparing, though not the
 * recording. Finish then closes the recording and gives the verdict, so it belongs after the last
 * AfterFrame.
 */
#include "app/replay_watch.h"

#include <fmt/core.h>

#include <cmath>

#include "app/input_recorder.h"
#include "content/run_stats.h"
#include "platform/scene/scene.h"

namespace dg {

// Without a scene or its RunStats the result is the default one: level 1 and zeros elsewhere.
RunResult ResultOf(Scene* scene) {
    RunResult result;
    const RunStats* stats = scene ? scene->FindObjectOfType<RunStats>() : nullptr;
    if (!stats) return result;
    result.kills = stats->Kills();
    result.level = stats->Level();
    result.modules = stats->ModulesNow();
    result.secondsSurvived = stats->SecondsSurvived();
    return result;
}

void ReplayWatch::AfterFrame(int64_t frames, Scene* scene) {
    if (!trail_.Sample(frames, scene)) return;
    const HashMark& mark = trail_.Marks().back();
    // Handed over before the drift check, so a new recording stays complete after a drift.
    if (recorder_) recorder_->Hash(mark);
    if (!replayed_ || drift_) return;
    // Recorded hashes this run has passed without taking one of its own (none, with the same
    // period) would also be a drift; the times are whole multiples of the period either way.
    while (compared_ < replayed_->hashes.size() &&
           replayed_->hashes[compared_].seconds <= mark.seconds + 1e-6) {
        // A recorded time with no sample of its own counts as a drift: with 10 and 20 recorded and
        // a first mark at 20, the entry for 10 is 10 seconds off and fails. Entries later than the
        // mark wait for a later sample.
        const HashMark& recorded = replayed_->hashes[compared_++];
        if (std::fabs(recorded.seconds - mark.seconds) > 1e-6 || recorded.hash != mark.hash) {
            drift_ = recorded.seconds;
            driftText_ = fmt::format("state hash {} where the recording has {}",
                                     HashText(mark.hash), HashText(recorded.hash));
            return;
        }
    }
}

bool ReplayWatch::Finish(int64_t frames, Scene* scene) {
    const RunResult result = ResultOf(scene);
    bool fine = true;
    if (recorder_) {
        std::string error;
        // Closed before the replay is judged, so the early returns below cannot leave the
        // recording unfinished.
        if (recorder_->Finish(frames, result, error)) {
            fmt::print("Recorded the run in {}.\n", recorder_->Path().string());
        } else {
            fmt::print(stderr, "driftgrid: the recording is incomplete: {}\n", error);
            fine = false;
        }
    }
    if (!replayed_) return fine;
    if (drift_) {
        fmt::print(stderr,
                   "driftgrid: the replay drifts from its recording at {:g} s of game time ({}).\n",
                   *drift_, driftText_);
        return false;
    }
    // The end results are comparable only after equally many frames; a replay stopped early is
    // judged by its hashes alone.
    const bool wholeRun = replayed_->frames && *replayed_->frames == frames;
    // Compared as text because the recorded seconds may be rounded: 118.5 read from a note would
    // differ from a live 118.504 as a number.
    if (wholeRun && replayed_->result && ResultText(*replayed_->result) != ResultText(result)) {
        fmt::print(stderr,
                   "driftgrid: the replay drifts from its recording at its end: kills, level, "
                   "modules, seconds {} where the recording has {}.\n",
                   ResultText(result), ResultText(*replayed_->result));
        return false;
    }
    // Says nothing when neither a hash nor the end was compared, as agreement would then be
    // unfounded.
    if (compared_ > 0 || wholeRun) {
        fmt::print(
            "Replay agrees with its recording: {} state hashes{}; kills, level, modules, "
            "seconds: {}.\n",
            compared_, wholeRun ? " and the end" : "", ResultText(result));
    }
    return fine;
}

}  // namespace dg
