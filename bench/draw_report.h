#pragma once

#include <map>
#include <string>
#include <vector>

#include "frame_report.h"

namespace dg::bench {

// Prints the draw benchmark's summary after Google Benchmark's table, from the mean real
// seconds per iteration of every run (by benchmark name) and what the runs noted themselves;
// first lets go of the world the runs kept.
void PrintDraw(const std::map<std::string, double>& secondsByRun);
// The draw runs as rows for the results file: no floor, respawns or heap.
std::vector<FrameRow> DrawRows(const std::map<std::string, double>& secondsByRun);

}  // namespace dg::bench
