#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/input_script.h"

namespace dg {

struct ProgramOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;     // stop after this many frames
    std::optional<double> exitAfter;   // stop after this much game time (seconds)
    std::filesystem::path dataDir;     // empty: the XDG data directory
    std::filesystem::path screenshot;  // empty: none
    std::optional<InputScript> inputScript;
    int windowWidth = 540;
    int windowHeight = 960;

    // Scripted or time-limited runs step a fixed 1/60 s per frame, so they replay exactly.
    bool FixedTimeStep() const { return inputScript.has_value() || exitAfter.has_value(); }
};

// Parses the command line and runs the game; returns the process exit code.
int RunProgram(int argc, char** argv);

// Where the settings store and the analytics outbox live when --data-dir is not given:
// $XDG_DATA_HOME/driftgrid, else ~/.local/share/driftgrid.
std::filesystem::path DefaultDataDir();

}  // namespace dg
