#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace dg::bench {

// One frame run of the summary: N mobs on `workers` threads, next to its floor.
struct FrameRow {
    const char* benchmark = "BM_Frame";  // or "BM_Draw", whose rows have no floor
    int mobs = 0;
    int workers = 0;
    double usPerFrame = 0.0;
    double nsPerMob = 0.0;
    double floorUs = -1.0;    // -1: the floor did not run
    double ratio = -1.0;      // frame / floor on as many threads
    int64_t allocations = 0;  // in the run's measured frames
    double allocsPerFrame = 0.0;
    double respawnsPerFrame = 0.0;  // -1: not counted
    double heapPerMob = 0.0;        // bytes the world holds per live mob; -1: not counted
};

// The frame runs found among the mean real seconds per iteration of every run (by benchmark
// name), with what the runs noted themselves.
std::vector<FrameRow> FrameRows(const std::map<std::string, double>& secondsByRun);

// Prints the frame benchmark's summary after Google Benchmark's table.
void PrintFrame(const std::vector<FrameRow>& rows);

}  // namespace dg::bench
