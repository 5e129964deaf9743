#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/input_script.h"

namespace dg {

// The program's exit codes; README.md lists them for the people who script it.
namespace exit_code {
constexpr int OK = 0;
constexpr int FAILED = 1;           // the run or command failed: a bad data file, a file unwritten
constexpr int USAGE = 2;            // the command line: an unknown option, a bad value, a file
                                    // it names that cannot be used
constexpr int DATA_DIR_IN_USE = 3;  // another copy of the game owns the data directory
}  // namespace exit_code

struct ProgramOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;     // stop after this many frames
    std::optional<double> exitAfter;   // stop after this much game time (seconds)
    std::filesystem::path dataDir;     // empty: the XDG data directory
    std::filesystem::path assetDir;    // empty: the assets the program was built with
    std::filesystem::path screenshot;  // empty: none
    std::optional<InputScript> inputScript;
    // Where the run's input is recorded; empty: a windowed run records into the data
    // directory's replays/ folder, a headless one nowhere.
    std::filesystem::path record;
    int windowWidth = 540;
    int windowHeight = 960;
    // The autopilot plays the run (headless only): for `minutes` of game time or until the
    // craft is lost, then writes its report to `report` ("-": standard output).
    bool autopilot = false;
    double minutes = 3.0;
    std::string report = "-";
    bool reportDeterministic = false;  // leave the machine-dependent speed out of the report
    bool debugKeys = false;            // F9 spawns an opponent's craft, F10 a pack of modules
    bool verbose = false;              // the log's debug lines too (what the game sends, ...)
    // The day's seed the menu's DAILY RUN plays (the date, or a replayed recording's), and
    // whether the run starts as that day's run (--daily).
    uint64_t today = 0;
    bool daily = false;
    int workers = 0;     // threads the game's jobs may use; 0: all
    int stressMobs = 0;  // --stress: the runs keep this many mobs on the field; 0: the chapter

    // Scripted or time-limited runs step a fixed 1/60 s per frame, so they replay exactly.
    bool FixedTimeStep() const { return inputScript.has_value() || exitAfter.has_value(); }
};

// Parses the command line and runs the game; returns the process exit code.
int RunProgram(int argc, char** argv);

// Where the settings store and the analytics outbox live when --data-dir is not given:
// $XDG_DATA_HOME/driftgrid, else ~/.local/share/driftgrid.
std::filesystem::path DefaultDataDir();

}  // namespace dg
