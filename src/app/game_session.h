#pragma once

#include "app/program.h"

namespace dg {

class Engine;

// Gives an engine the program's real services: the settings store and the analytics outbox
// in the data directory, the seed, and the game's scenes; then loads the boot scene.
void SetUpEngine(Engine& engine, const ProgramOptions& options);

// Runs the game with the given options and returns the exit code: in a window unless
// headless was asked for or no window can be made (then it says why and runs headless).
int RunGame(const ProgramOptions& options);

}  // namespace dg
