/*
 * Plays one autopilot run per seed by starting copies of this same program, and turns what they
 * leave behind into a CSV, a Markdown summary and two charts. RunBalance makes a Child for each
 * seed, then keeps filling free slots through Spawn and waiting for whichever run ends first.
 * Collect turns that run's exit status and report file into a row. Rows are stored by seed, not by
 * finishing order, so the tables do not depend on timing. A run that fails becomes a row with a
 * problem and does not stop the sweep.
 */
#include "app/balance_command.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>
#include <vector>

#include "app/balance_summary.h"
#include "app/option_values.h"
#include "app/program.h"
#include "platform/assets/file_text.h"

// POSIX leaves this declaration to the program; Spawn passes it on so that the runs get the same
// environment.
extern char** environ;

namespace dg {

namespace {

// Bounds the children and rows, which RunBalance allocates up front, one of each per seed.
constexpr uint64_t MAX_SEEDS = 100000;

// Where this program's own file is, to start copies of it.
std::filesystem::path SelfPath() {
    // The error code keeps a failed read from throwing; the empty path then makes RunBalance stop
    // before it creates anything.
    std::error_code ec;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : self;
}

// One seed's run. The report and a failed run's log stay in the output folder; the data directory
// is scratch and goes as soon as the run ends.
struct Child {
    uint64_t seed = 0;
    std::filesystem::path report, log, data;
};

std::filesystem::path RunsFolder(const BalanceOptions& options) {
    return options.out / "runs";
}

// Starts one autopilot run; its output goes to its log. The pid, or -1 with errno's reason.
pid_t Spawn(const std::filesystem::path& self, const BalanceOptions& options, const Child& child,
            std::string& error) {
    std::vector<std::string> args = {self.string(),
                                     "--autopilot",
                                     "--seed",
                                     std::to_string(child.seed),
                                     "--minutes",
                                     fmt::format("{}", options.minutes),
                                     "--report-deterministic",
                                     "--report",
                                     child.report.string(),
                                     "--data-dir",
                                     child.data.string(),
                                     "--workers",
                                     "1"};
    if (!options.assetDir.empty()) {
        args.push_back("--assets");
        args.push_back(options.assetDir.string());
    }
    // posix_spawn takes writable pointers closed by a null one. They point into the strings of
    // args, so args must not grow or change from here until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // With an empty input a run can never sit waiting on the terminal.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, child.log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The actions run in the order they were added: standard output is already the log here, so
    // errors join it through the same open file and neither overwrites the other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    // The error number is the return value, not errno, which is why strerror gets `failed` below.
    const int failed = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0) {
        error = std::strerror(failed);
        return -1;
    }
    return pid;
}

// Progress goes to stderr: a terminal gets one line redrawn in place, anything else gets separate
// lines.
class ProgressBar {
public:
    explicit ProgressBar(size_t total) : total_(total), tty_(isatty(STDERR_FILENO) == 1) {}
    void Show(size_t done, size_t failed, double seconds) {
        constexpr int WIDTH = 30;
        // Rounds down, so 7 of 20 runs fill 30 * 7 / 20 = 10 marks. An empty sweep shows as full
        // instead of dividing by zero.
        const int filled = total_ ? static_cast<int>(WIDTH * done / total_) : WIDTH;
        const std::string bar = std::string(filled, '#') + std::string(WIDTH - filled, '-');
        const std::string failures = failed ? fmt::format(", {} failed", failed) : "";
        if (tty_) {
            fmt::print(stderr, "\r[{}] {}/{} runs{}, {:.0f} s", bar, done, total_, failures,
                       seconds);
            if (done == total_) fmt::print(stderr, "\n");
        } else if (done == total_ || done * 10 / total_ != shown_ * 10 / total_) {
            // Into a file or a pipe: a line every tenth, not a carriage return per run.
            fmt::print(stderr, "[{}] {}/{} runs{}, {:.0f} s\n", bar, done, total_, failures,
                       seconds);
        }
        // Kept even when nothing was printed, so the tenths are compared between successive calls:
        // of 25 runs, going from 2 done to 3 moves done * 10 / total from 0 to 1 and prints a
        // line.
        shown_ = done;
        std::fflush(stderr);
    }

private:
    size_t total_;
    bool tty_;
    size_t shown_ = 0;
};

bool WriteText(const std::filesystem::path& path, const std::string& text, std::string& error) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    // Closing before the test brings out errors of the final flush, such as a full disk.
    file.close();
    if (!file) {
        error = fmt::format("{}: {}", path.string(), std::strerror(errno));
        return false;
    }
    return true;
}

// The exit status is judged before the report is read, so a report left by an earlier sweep cannot
// stand in for a run that failed.
BalanceRow Collect(const Child& child, int status) {
    BalanceRow row;
    row.seed = child.seed;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        row.problem = WIFEXITED(status) ? fmt::format("exit code {} (see {})", WEXITSTATUS(status),
                                                      child.log.string())
                                        : fmt::format("stopped by signal {} (see {})",
                                                      WTERMSIG(status), child.log.string());
        return row;
    }
    std::string problem;
    const std::optional<std::string> text = ReadFileText(child.report, problem);
    if (!text) {
        row.problem = problem;
        return row;
    }
    // The last argument turns parse exceptions off; bad text gives a discarded value instead.
    const nlohmann::json report = nlohmann::json::parse(*text, nullptr, false);
    if (report.is_discarded()) {
        row.problem = "the report is not JSON";
        return row;
    }
    return ReadBalanceRow(child.seed, report);
}

}  // namespace

// Sets `first` and `last` only when the whole text is fine; on an error they keep their old
// values.
std::string ParseSeedRange(const std::string& text, uint64_t& first, uint64_t& last) {
    const std::string expected = fmt::format(
        "expected A-B (or one seed A), whole numbers from 0 to 18446744073709551615 with A <= B "
        "and at most {} seeds",
        MAX_SEEDS);
    const size_t dash = text.find('-');
    uint64_t a = 0, b = 0;
    // Without a dash, find gives npos and substr takes the whole text, so "7" becomes the range 7
    // to 7.
    if (!ParseWholeNumber(text.substr(0, dash), 0, UINT64_MAX, a).empty()) return expected;
    b = a;
    if (dash != std::string::npos &&
        !ParseWholeNumber(text.substr(dash + 1), 0, UINT64_MAX, b).empty())
        return expected;
    // The order test comes first because the unsigned difference would wrap. The difference is one
    // less than the number of seeds: 1-100000 gives 99999 and passes, 0-100000 gives 100000 and is
    // refused.
    if (b < a || b - a >= MAX_SEEDS) return expected;
    first = a;
    last = b;
    return {};
}

int DefaultBalanceJobs() {
    // The count may be 0 when it is unknown; the max below then still gives one job.
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, cores - 2);
}

int RunBalance(const BalanceOptions& options) {
    const std::filesystem::path self = SelfPath();
    if (self.empty()) {
        fmt::print(stderr, "driftgrid: balance: cannot find the program's own file to run\n");
        return exit_code::FAILED;
    }
    std::error_code ec;
    // This also creates the output folder itself, which mkdtemp needs to find in place.
    std::filesystem::create_directories(RunsFolder(options), ec);
    // The runs' data directories go in a folder of the sweep's own making, removed at the
    // end: whatever else the output folder holds is never touched.
    std::string pattern = (options.out / ".work-XXXXXX").string();
    // mkdtemp writes the real name over the X's in `pattern`, which is why the path is taken from
    // it afterwards.
    if (ec || mkdtemp(pattern.data()) == nullptr) {
        fmt::print(stderr, "driftgrid: balance: cannot create {}: {}\n", options.out.string(),
                   ec ? ec.message() : std::strerror(errno));
        return exit_code::FAILED;
    }
    const std::filesystem::path work = pattern;

    std::vector<Child> children;
    // Relies on firstSeed <= lastSeed, which ParseSeedRange ensures for the ranges it accepts.
    for (uint64_t seed = options.firstSeed;; ++seed) {
        Child child;
        child.seed = seed;
        child.report = RunsFolder(options) / fmt::format("seed-{}.json", seed);
        child.log = RunsFolder(options) / fmt::format("seed-{}.log", seed);
        child.data = work / fmt::format("seed-{}", seed);
        children.push_back(child);
        if (seed == options.lastSeed) break;  // the last may be UINT64_MAX
    }
    fmt::print("Balance: {} seeds, {:g} minutes each, {} at a time, into {}.\n", children.size(),
               options.minutes, options.jobs, options.out.string());
    std::fflush(stdout);

    const auto start = std::chrono::steady_clock::now();
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<BalanceRow> rows(children.size());
    std::map<pid_t, size_t> running;
    size_t next = 0, done = 0, failed = 0;
    ProgressBar progress(children.size());
    progress.Show(0, 0, 0.0);
    while (done < children.size()) {
        // Needs at least one job. A run that cannot start takes no slot: it counts as done and
        // failed at once, and the next seed is tried.
        while (running.size() < static_cast<size_t>(options.jobs) && next < children.size()) {
            const Child& child = children[next];
            std::filesystem::remove_all(child.data, ec);  // a fresh one: no bought upgrades
            std::string error;
            const pid_t pid = Spawn(self, options, child, error);
            if (pid < 0) {
                rows[next].seed = child.seed;
                rows[next].problem = "cannot start the run: " + error;
                ++done;
                ++failed;
            } else {
                running[pid] = next;
            }
            ++next;
        }
        // Nothing is running only when the last starts all failed; waitpid would report an error
        // for having no child, while the outer test simply ends the loop.
        if (running.empty()) continue;
        int status = 0;
        // Waits for any child, so a slot is refilled as soon as some run ends, whatever its seed.
        const pid_t pid = waitpid(-1, &status, 0);
        if (pid < 0) {
            // A signal cut the wait short and no run was collected, so wait again.
            if (errno == EINTR) continue;
            fmt::print(stderr, "\ndriftgrid: balance: waiting for the runs failed: {}\n",
                       std::strerror(errno));
            return exit_code::FAILED;
        }
        const auto it = running.find(pid);
        if (it == running.end()) continue;
        const size_t index = it->second;
        running.erase(it);
        const Child& child = children[index];
        rows[index] = Collect(child, status);
        // A finished run's log holds nothing; a failed one's says why.
        if (rows[index].ok) std::filesystem::remove(child.log, ec);
        // Removing each directory now keeps the scratch space to that of the runs still going.
        std::filesystem::remove_all(child.data, ec);
        ++done;
        if (!rows[index].ok) ++failed;
        progress.Show(done, failed, elapsed());
    }
    std::filesystem::remove_all(work, ec);

    // A file that cannot be written clears this but does not stop the others from being tried.
    bool written = true;
    std::string error;
    const auto write = [&](const std::string& name, const std::string& text) {
        if (!WriteText(options.out / name, text, error)) {
            fmt::print(stderr, "driftgrid: balance: cannot write {}\n", error);
            written = false;
        }
    };
    write("runs.csv", BalanceCsv(rows));
    write("summary.md", BalanceSummary(rows, options.minutes, elapsed()));
    const auto plot = [&](const std::string& name, const Chart& chart) {
        if (!SaveChartPng(chart, (options.out / name).string(), 800, 480, error)) {
            fmt::print(stderr, "driftgrid: balance: cannot write {}\n", error);
            written = false;
        }
    };
    // The summary links to both images by these bare names, so they must stay beside it and keep
    // them.
    plot("survival.png", SurvivalChart(rows, options.minutes));
    plot("level_by_minute.png", LevelChart(rows, options.minutes));
    for (const BalanceRow& row : rows) {
        if (!row.ok) fmt::print(stderr, "driftgrid: balance: seed {}: {}\n", row.seed, row.problem);
    }
    fmt::print("Wrote runs.csv, summary.md, survival.png and level_by_minute.png to {}.\n",
               options.out.string());
    return written && failed == 0 ? exit_code::OK : exit_code::FAILED;
}

}  // namespace dg
