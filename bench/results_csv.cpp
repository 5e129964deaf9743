/*
 * Turns benchmark rows into a CSV file that also says where they were measured. The machine text
 * is put together from /proc fields and the compiler's predefined macros. The date and machine are
 * worked out once per file and repeated on each line, so its lines agree. Free text passes through
 * Field and measured figures through Number, which leaves unmeasured ones blank.
 */
#include "results_csv.h"

#include <cstdio>
#include <ctime>
#include <fstream>
#include <sstream>
#include <thread>

namespace dg::bench {

namespace {

// The value of the first line of `file` that starts with `key`, after its colon; empty when
// there is none (not Linux, say).
std::string ProcField(const char* file, const std::string& key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // A match at position 0 only, so a key found later in a line does not count.
        if (line.rfind(key, 0) != 0) continue;
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        // Skips the padding after the colon: "MemTotal:   16000 kB" gives "16000 kB".
        const size_t start = line.find_first_not_of(" \t", colon + 1);
        return start == std::string::npos ? std::string() : line.substr(start);
    }
    return {};
}

// Clang defines __GNUC__ too, so it has to be tested first.
std::string Compiler() {
#if defined(__clang__)
    return "clang " __clang_version__;
#elif defined(__GNUC__)
    return "gcc " __VERSION__;
#else
    return "unknown compiler";
#endif
}

// NDEBUG without optimisation still counts as unoptimised.
std::string BuildType() {
#if defined(NDEBUG) && defined(__OPTIMIZE__)
    return "optimised, NDEBUG (Release)";
#elif defined(__OPTIMIZE__)
    return "optimised with assertions";
#else
    return "unoptimised (Debug)";
#endif
}

// A CSV field: quoted, with its quotes doubled.
std::string Field(const std::string& text) {
    // For example, 8" disc becomes "8"" disc".
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string Number(double value, const char* format) {
    // A negative value means not measured and leaves the field empty; zero is a real figure and is
    // printed.
    if (value < 0) return {};
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string Now() {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
    return text;
}

}  // namespace

std::string MachineDescription() {
    std::ostringstream out;
    std::string cpu = ProcField("/proc/cpuinfo", "model name");
    std::string ram = ProcField("/proc/meminfo", "MemTotal");
    out << (cpu.empty() ? "unknown CPU" : cpu) << "; " << std::thread::hardware_concurrency()
        << " hardware threads; RAM " << (ram.empty() ? "unknown" : ram) << "; " << Compiler()
        << "; " << BuildType();
    return out.str();
}

bool WriteFrameCsv(const std::filesystem::path& path, const std::vector<FrameRow>& rows,
                   const std::string& notes, std::string& error) {
    // Opening truncates, so an earlier file at this path is replaced.
    std::ofstream out(path);
    if (!out) {
        error = path.string() + ": cannot open the file for writing";
        return false;
    }
    const std::string date = Now();
    const std::string machine = Field(MachineDescription());
    out << "date,machine,benchmark,N,workers,us_per_frame,ns_per_mob,ratio_to_floor,floor_us,"
           "allocations,allocs_per_frame,respawns_per_frame,heap_per_mob,notes\n";
    for (const FrameRow& row : rows) {
        out << date << ',' << machine << ',' << row.benchmark << ',' << row.mobs << ','
            << row.workers << ',' << Number(row.usPerFrame, "%.1f") << ','
            << Number(row.nsPerMob, "%.1f") << ',' << Number(row.ratio, "%.3f") << ','
            << Number(row.floorUs, "%.1f") << ',' << row.allocations << ','
            << Number(row.allocsPerFrame, "%.4f") << ',' << Number(row.respawnsPerFrame, "%.2f")
            << ',' << Number(row.heapPerMob, "%.0f") << ',' << Field(notes) << '\n';
    }
    // The stream buffers, so a full disk may show only here; without the flush, the check below
    // could pass and the destructor would drop the error.
    out.flush();
    if (!out) {
        error = path.string() + ": writing the file failed";
        return false;
    }
    return true;
}

}  // namespace dg::bench
