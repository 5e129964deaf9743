#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace dg {

struct ProgramOptions {
    bool headless = false;
    std::optional<uint64_t> seed;
    std::optional<int64_t> frames;  // stop after this many frames
    std::filesystem::path dataDir;  // empty: the XDG data directory
};

// Parses the command line and runs the game; returns the process exit code.
int RunProgram(int argc, char** argv);

// Where the settings store and the analytics outbox live when --data-dir is not given:
// $XDG_DATA_HOME/driftgrid, else ~/.local/share/driftgrid.
std::filesystem::path DefaultDataDir();

}  // namespace dg
