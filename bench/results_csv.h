#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "frame_report.h"

namespace dg::bench {

// What the figures were measured on: CPU model, hardware threads, RAM, compiler, build type.
std::string MachineDescription();

// Writes the rows (the frame runs, then the draw runs) as CSV, one line per run under a
// header (date, machine, benchmark, N, workers, us_per_frame, ns_per_mob, ratio_to_floor,
// floor_us, allocations, allocs_per_frame, respawns_per_frame, heap_per_mob, notes). An empty
// field: not measured (the floor did not run; a draw has no floor, respawns or heap). False,
// with the reason in `error`, when the file cannot be written.
bool WriteFrameCsv(const std::filesystem::path& path, const std::vector<FrameRow>& rows,
                   const std::string& notes, std::string& error);

}  // namespace dg::bench
