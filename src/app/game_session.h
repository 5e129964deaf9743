#pragma once

#include <string>

#include "app/program.h"

namespace dg {

class Engine;

// Why the game scene could not be built (a bad asset), once it has been tried.
struct SceneFailure {
    bool failed = false;
    std::string message;
};

// Gives an engine the program's real services: the settings store and the analytics outbox
// in the data directory, the seed, and the game's scenes; then loads the boot scene. A game
// scene that cannot be built is reported to `failure`.
void SetUpEngine(Engine& engine, const ProgramOptions& options, SceneFailure* failure);

// Says why the game could not start and gives the exit code for it.
int ReportSceneFailure(const SceneFailure& failure);

// Runs the game with the given options and returns the exit code: in a window unless
// headless was asked for or no window can be made (then it says why and runs headless).
int RunGame(const ProgramOptions& options);

}  // namespace dg
