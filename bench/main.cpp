// Benchmarks of the engine layer. Run: scripts/build.sh bench && build/bench/driftgrid_bench
// After Google Benchmark's table it prints the comparisons: our contact step against Box2D's
// on the same scene, the parallel transform jobs against a plain loop over flat arrays, and
// the frame against its floor. Besides Google Benchmark's flags it takes `--csv PATH` (the
// frame rows as CSV, for bench/results/) and `--note TEXT` (the CSV's notes column).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "draw_report.h"
#include "frame_report.h"
#include "results_csv.h"

namespace dg::bench {

namespace {
// Mean real seconds per iteration of every run, by benchmark name.
using Results = std::map<std::string, double>;

class CollectingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
            std::string name = run.benchmark_name();
            if (auto at = name.find("/real_time"); at != std::string::npos) name.erase(at);
            // Runs of a fixed length carry it in their name; the summaries look them up without.
            if (auto at = name.find("/iterations:"); at != std::string::npos) name.erase(at);
            results[name] = run.real_accumulated_time / static_cast<double>(run.iterations);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    Results results;
};

double Lookup(const Results& results, const std::string& name) {
    auto it = results.find(name);
    return it == results.end() ? -1.0 : it->second;
}

void PrintContacts(const Results& r) {
    std::printf(
        "\nContacts: one physics step, N sphere triggers around 50 box triggers (both engines "
        "on one thread, the same steps)\n");
    std::printf("%8s %16s %16s %8s\n", "N", "ours ns/coll", "Box2D ns/coll", "ratio");
    for (int n : {1000, 5000, 20000}) {
        const double ours = Lookup(r, "BM_ContactsStep_Driftgrid/" + std::to_string(n));
        const double box2d = Lookup(r, "BM_ContactsStep_Box2D/" + std::to_string(n));
        if (ours < 0) continue;
        const double colliders = n + 50;
        if (box2d > 0) {
            std::printf("%8d %16.1f %16.1f %8.2f\n", n, ours / colliders * 1e9,
                        box2d / colliders * 1e9, ours / box2d);
        } else {
            std::printf("%8d %16.1f %16s %8s\n", n, ours / colliders * 1e9, "-", "-");
        }
    }
}

void PrintJobs(const Results& r) {
    std::printf("\nJobs: moving N transforms (ns per transform; speed-up against 1 thread)\n");
    std::printf("%8s %10s %10s %10s %10s %8s %8s\n", "N", "loop", "1 thread", "2 threads", "all",
                "x2", "xall");
    for (int n : {1000, 10000, 100000}) {
        const std::string s = std::to_string(n);
        const double loop = Lookup(r, "BM_FlatLoop/" + s);
        const double t1 = Lookup(r, "BM_TransformJob/" + s + "/1");
        const double t2 = Lookup(r, "BM_TransformJob/" + s + "/2");
        const double tall = Lookup(r, "BM_TransformJob/" + s + "/0");
        if (loop < 0 || t1 < 0 || t2 < 0 || tall < 0) continue;
        const double k = 1e9 / n;
        std::printf("%8d %10.2f %10.2f %10.2f %10.2f %8.2f %8.2f\n", n, loop * k, t1 * k, t2 * k,
                    tall * k, t1 / t2, t1 / tall);
    }
}
}  // namespace
}  // namespace dg::bench

int main(int argc, char** argv) {
    // Our own flags come out before Google Benchmark reads the rest.
    std::string csv, note;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--csv" || arg == "--note") {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s needs a value\n", argv[i]);
                return 1;
            }
            (arg == "--csv" ? csv : note) = argv[++i];
            continue;
        }
        argv[kept++] = argv[i];
    }
    argc = kept;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    dg::bench::CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    dg::bench::PrintContacts(reporter.results);
    dg::bench::PrintJobs(reporter.results);
    std::vector<dg::bench::FrameRow> rows = dg::bench::FrameRows(reporter.results);
    dg::bench::PrintFrame(rows);
    dg::bench::PrintDraw(reporter.results);
    for (const dg::bench::FrameRow& row : dg::bench::DrawRows(reporter.results))
        rows.push_back(row);
    if (!csv.empty()) {
        std::string error;
        if (!dg::bench::WriteFrameCsv(csv, rows, note, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::printf("\nwrote %zu rows to %s\n", rows.size(), csv.c_str());
    }
    return 0;
}
