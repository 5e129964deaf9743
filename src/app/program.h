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
    std::filesystem::path assetDir;    // empty: the assets the program was built with
    std::filesystem::path screenshot;  // empty: none
    std::optional<InputScript> inputScript;
    int windowWidth = 540;
    int windowHeight = 960;
    // The autopilot plays the run (headless only): for `minutes` of game time or until the
    // craft is lost, then writes its report to `report` ("-": standard output).
    bool autopilot = false;
    double minutes = 3.0;
    std::string report = "-";
    bool reportDeterministic = false;  // leave the machine-dependent speed out of the report

    // Scripted or time-limited runs step a fixed 1/60 s per frame, so they replay exactly.
    bool FixedTimeStep() const { return inputScript.has_value() || exitAfter.has_value(); }
};

// Parses the command line and runs the game; returns the process exit code.
int RunProgram(int argc, char** argv);

// Where the settings store and the analytics outbox live when --data-dir is not given:
// $XDG_DATA_HOME/driftgrid, else ~/.local/share/driftgrid.
std::filesystem::path DefaultDataDir();

}  // namespace dg
