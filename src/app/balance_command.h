#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace dg {

// `driftgrid balance`: autopilot runs over a range of seeds, several at once in their own
// processes (each with one job thread and its own data directory, so runs neither wait for
// nor change each other), then the CSV, the summary and the plots in the output folder.
struct BalanceOptions {
    uint64_t firstSeed = 1;
    uint64_t lastSeed = 1;
    double minutes = 3.0;
    int jobs = 1;
    std::filesystem::path out;
    std::filesystem::path assetDir;  // empty: the built-in one
};

// "A-B" or "A": an empty string when fine, else what is wrong.
std::string ParseSeedRange(const std::string& text, uint64_t& first, uint64_t& last);

// Processes to run at once when not told: all cores but two, for the rest of the machine.
int DefaultBalanceJobs();

// Returns the exit code: 0 when every run finished and every file was written.
int RunBalance(const BalanceOptions& options);

}  // namespace dg
