/*
 * Turns the command line into a ProgramOptions and starts the game with it, or runs one of two
 * subcommands and returns. CLI11 collects the raw text first; the values are then read and checked
 * one after another, and the first bad one ends the program with a message and the usage code.
 * Seeds are settled next, from the option, the input script's notes and the day's run, in an order
 * that decides which one wins. Only then is the data directory created and locked, so a refused
 * command line leaves no directory behind. The display check comes last and may switch the run to
 * headless.
 */
#include "app/program.h"

#include <fmt/core.h>
#include <CLI/CLI.hpp>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "app/balance_command.h"
#include "app/game_session.h"
#include "app/option_values.h"
#include "content/stress_chapter.h"
#include "enemies/convert_tasks.h"
#include "platform/store/data_dir_lock.h"
#include "services/daily_run.h"

namespace dg {

// A variable counts only when it is set and not empty; an empty XDG_DATA_HOME would otherwise give
// the relative path "driftgrid". Nothing is created here. The help text calls this too, so it runs
// even when --data-dir is given.
std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "driftgrid";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "driftgrid";
    }
    std::error_code ec;  // a working directory that was deleted: then a relative name
    return std::filesystem::current_path(ec) / "driftgrid-data";
}

namespace {

// The longest run the options may ask for, in minutes of game time: far beyond any real run,
// and small enough that its frame count stays exact in every type it passes through.
constexpr uint64_t MAX_MINUTES = 100000;

// Upper limit for both --workers and the balance command's --jobs; it also keeps their casts to
// int exact.
constexpr uint64_t MAX_WORKERS = 1024;

// Looks at environment variables only and opens no connection, so true means that a display is
// configured, not that a window will open. Variables set to an empty string count as unset.
bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(name); v && *v) return true;
    }
    // SDL's offscreen driver draws without any display server.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) return true;
    return false;
}

// "540x960" -> width and height; an empty string when fine, else what is wrong.
std::string ParseWindowSize(const std::string& text, int& width, int& height) {
    // The first x splits the text, in either case. A missing side, as in "x960", leaves stoi an
    // empty string; it throws, and the catch below turns that into the usual message.
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return "expected WIDTHxHEIGHT, e.g. 540x960";
    try {
        size_t used = 0;
        width = std::stoi(text.substr(0, x), &used);
        // stoi stops quietly at the first character it can't use, so the count it consumed must
        // equal the whole part: "54a0x960" uses 2 of 4 characters and is refused. The height gets
        // the same test.
        if (used != x) return "expected WIDTHxHEIGHT, e.g. 540x960";
        const std::string h = text.substr(x + 1);
        height = std::stoi(h, &used);
        if (used != h.size()) return "expected WIDTHxHEIGHT, e.g. 540x960";
    } catch (const std::exception&) {
        return "expected WIDTHxHEIGHT, e.g. 540x960";
    }
    // Negative numbers get through stoi and are caught here. By now width and height have been
    // overwritten even if the size is refused, so a caller must not go on with them after an
    // error.
    if (width < 64 || height < 64 || width > 16384 || height > 16384)
        return "each side must be between 64 and 16384 pixels";
    return {};
}

// Why a file the program is to write cannot be: a directory, a pipe or a device in its
// place, or no folder to hold it; empty when it can be tried.
std::string UnwritableFile(const std::string& name) {
    const std::filesystem::path path(name);
    std::error_code ec;
    // The error_code form doesn't throw. A file that doesn't exist yet, or whose status can't be
    // read, counts as not existing and goes on to the folder check.
    const auto status = std::filesystem::status(path, ec);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
        return "not a regular file";
    // A bare name such as "run.txt" has an empty parent path, which is no directory to the check
    // below, so it is replaced by the current one.
    const std::filesystem::path folder =
        path.parent_path().empty() ? std::filesystem::path(".") : path.parent_path();
    if (!std::filesystem::is_directory(folder, ec)) return "no such folder: " + folder.string();
    return {};
}

}  // namespace

int RunProgram(int argc, char** argv) {
    CLI::App cli{
        "Driftgrid: steer a craft of square modules over an endless sea, fight waves of "
        "mobs, grow your craft.",
        "driftgrid"};
    ProgramOptions options;
    // Numbers are taken as text and read here: CLI11 lets NaN through its range checks, wraps
    // a negative seed and prints its bounds with hundreds of digits.
    std::string seed, frames, exitAfter, minutes, workers, stress;
    // CLI11 keeps references to the variables bound below and fills them during cli.parse, so they
    // have to outlive that call.
    std::string dataDir, screenshot, inputScript, windowSize, record;
    cli.add_flag("--headless", options.headless,
                 "Run without a window (no display needed); the game runs at full speed");
    // The option pointers are kept because they tell later whether the option was given at all:
    // "--seed 0" is a real seed, while no --seed leaves options.seed empty.
    auto* seedOption = cli.add_option("--seed", seed,
                                      "Seed of the run; the same seed replays "
                                      "the same run")
                           ->type_name("N");
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")->type_name("N");
    auto* exitOption = cli.add_option("--exit-after", exitAfter,
                                      "Stop after SECONDS of game time (frames of a fixed 1/60 s)")
                           ->type_name("SECONDS");
    cli.add_option("--screenshot", screenshot,
                   "Save the last frame drawn before exiting as a PNG (needs a window)")
        ->type_name("FILE");
    cli.add_option("--input-script", inputScript,
                   "Replay timed pointer, key and stick events from FILE (format in the "
                   "README); frames are then a fixed 1/60 s")
        ->type_name("FILE");
    cli.add_option("--record", record,
                   "Record the run's seed and input to FILE, an input script that replays it "
                   "(windowed runs also record into the data directory's replays/)")
        ->type_name("FILE");
    cli.add_flag("--daily", options.daily,
                 "Play the run of the day: today's seed (from the date, UTC), with its own best "
                 "time; the menu's DAILY RUN does the same");
    cli.add_option("--window", windowSize, "Window size (default 540x960)")->type_name("WxH");
    cli.add_flag("--autopilot", options.autopilot,
                 "Let a simple pilot play the run headless at full speed and write a report "
                 "(implies --headless)");
    auto* minutesOption = cli.add_option("--minutes", minutes,
                                         "Autopilot: minutes of game time to play (default 3); "
                                         "the run ends sooner when the craft is lost")
                              ->type_name("M");
    cli.add_option("--report", options.report,
                   "Autopilot: where to write the JSON report; - for standard output (default)")
        ->type_name("FILE|-");
    cli.add_flag("--report-deterministic", options.reportDeterministic,
                 "Autopilot: leave the machine-dependent speed out of the report, so equal "
                 "seeds give byte-equal reports");
    cli.add_flag("--debug-keys", options.debugKeys,
                 "Tester's keys: F9 puts an opponent's craft ahead, F10 a pack of free modules");
    cli.add_flag("--verbose", options.verbose,
                 "Also print the game's debug lines (analytics events sent, minutes passed, "
                 "modules picked) on standard error");
    auto* workersOption =
        cli.add_option("--workers", workers,
                       "Threads the game's parallel jobs may use (default: all); the run is "
                       "the same with any number")
            ->type_name("N");
    auto* stressOption =
        cli.add_option("--stress", stress,
                       "Keep N mobs on the field (1 to " + std::to_string(MAX_STRESS_MOBS) +
                           ") instead of the chapter's waves, and print the frames per second "
                           "at the end of a windowed run")
            ->type_name("N");
    std::string assetDir;
    cli.add_option("--assets", assetDir,
                   "Read the game's data from DIR instead of the built-in asset folder")
        ->type_name("DIR");
    cli.add_option("--data-dir", dataDir,
                   "Where progress and the analytics outbox are kept (default: " +
                       DefaultDataDir().string() + ")")
        ->type_name("DIR");
    std::string convertIn, convertOut;
    CLI::App* convert = cli.add_subcommand(
        "convert-tasks",
        "Rewrite the waves of the chapter OUT from the task chapter IN (the chapter keeps its "
        "enemy table, level curve and multiplier)");
    // Required here applies to the subcommand only; a normal game start needs neither file.
    convert->add_option("IN", convertIn, "The task chapter (JSON)")->required();
    convert->add_option("OUT", convertOut, "The chapter to rewrite (JSON)")->required();
    // The default "3" goes through the same parser as a typed value, so no test for a missing
    // option is needed. An empty balanceJobs, by contrast, means that the default is to be worked
    // out.
    std::string balanceSeeds, balanceMinutes = "3", balanceJobs, balanceOut, balanceAssets;
    CLI::App* balance = cli.add_subcommand(
        "balance",
        "Play autopilot runs over a range of seeds, several at once, and write runs.csv, "
        "summary.md and plots into DIR");
    balance->add_option("--seeds", balanceSeeds, "The seeds, A-B (or one, A)")
        ->type_name("A-B")
        ->required();
    balance->add_option("--minutes", balanceMinutes, "Minutes of game time per run (default 3)")
        ->type_name("M");
    balance
        ->add_option("--jobs", balanceJobs,
                     "Runs at once (default: all cores but two, here " +
                         std::to_string(DefaultBalanceJobs()) + ")")
        ->type_name("N");
    balance->add_option("--out", balanceOut, "The folder for the results")
        ->type_name("DIR")
        ->required();
    balance->add_option("--assets", balanceAssets, "Read the game's data from DIR")
        ->type_name("DIR");
    try {
        // CLI11 reports by throwing, for --help as well. cli.exit prints the text, and its many
        // codes are folded into the program's own two.
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // --help is a parse "error" too, with code 0; every real one is a usage error.
        return cli.exit(e) == 0 ? exit_code::OK : exit_code::USAGE;
    }
    // Both subcommands return before the game's own options are read and before this function
    // creates or locks the data directory.
    if (convert->parsed()) {
        std::string error;
        if (ConvertTasks(convertIn, convertOut, error) != 0) {
            fmt::print(stderr, "driftgrid: convert-tasks: {}\n", error);
            return exit_code::FAILED;
        }
        fmt::print("Converted {} into {}.\n", convertIn, convertOut);
        return exit_code::OK;
    }
    // Prints the reason and returns the usage code, so a failed check can leave the function in
    // one statement.
    const auto refuse = [](const char* option, const std::string& text, const std::string& why) {
        fmt::print(stderr, "driftgrid: {} {}: {}\n", option, text, why);
        return exit_code::USAGE;
    };
    if (balance->parsed()) {
        BalanceOptions b;
        // The parsers return an empty string for success, so a non-empty why is the error. The
        // same pattern is used for the options below.
        if (std::string why = ParseSeedRange(balanceSeeds, b.firstSeed, b.lastSeed); !why.empty())
            return refuse("balance --seeds", balanceSeeds, why);
        if (std::string why = ParsePositiveNumber(balanceMinutes, MAX_MINUTES, b.minutes);
            !why.empty())
            return refuse("balance --minutes", balanceMinutes, why);
        b.jobs = DefaultBalanceJobs();
        if (!balanceJobs.empty()) {
            uint64_t value = 0;
            if (std::string why = ParseWholeNumber(balanceJobs, 1, MAX_WORKERS, value);
                !why.empty())
                return refuse("balance --jobs", balanceJobs, why);
            b.jobs = static_cast<int>(value);
        }
        std::error_code ec;
        // A folder that doesn't exist yet is accepted; only something else under that name is
        // refused.
        if (std::filesystem::exists(balanceOut, ec) &&
            !std::filesystem::is_directory(balanceOut, ec))
            return refuse("balance --out", balanceOut, "not a folder");
        b.out = balanceOut;
        b.assetDir = balanceAssets;
        return RunBalance(b);
    }
    if (*seedOption) {
        // Read into a plain integer first, since the parser can't write into an optional. The same
        // holds for --frames and --exit-after.
        uint64_t value = 0;
        if (std::string why = ParseWholeNumber(seed, 0, UINT64_MAX, value); !why.empty())
            return refuse("--seed", seed, why);
        options.seed = value;
    }
    if (*framesOption) {
        uint64_t value = 0;
        // The limit is minutes * 60 seconds * 60 frames = 360000000, computed in 64 bits and well
        // within int64_t.
        if (std::string why = ParseWholeNumber(frames, 1, MAX_MINUTES * 60 * 60, value);
            !why.empty())
            return refuse("--frames", frames, why);
        options.frames = static_cast<int64_t>(value);
    }
    if (*exitOption) {
        double value = 0.0;
        if (std::string why = ParsePositiveNumber(exitAfter, MAX_MINUTES * 60, value); !why.empty())
            return refuse("--exit-after", exitAfter, why + " (seconds)");
        // Having a value here also makes FixedTimeStep() true, so the option changes how frames
        // are stepped and not just when the run ends.
        options.exitAfter = value;
    }
    if (*minutesOption) {
        // The parser writes only on success, so it can be given the field itself; without the
        // option the field keeps its default of 3.
        if (std::string why = ParsePositiveNumber(minutes, MAX_MINUTES, options.minutes);
            !why.empty())
            return refuse("--minutes", minutes, why);
    }
    if (*workersOption) {
        uint64_t value = 0;
        // The minimum is 1 because 0 in options.workers already stands for all threads. --stress
        // starts at 1 for a like reason: 0 there means the chapter's waves.
        if (std::string why = ParseWholeNumber(workers, 1, MAX_WORKERS, value); !why.empty())
            return refuse("--workers", workers, why);
        options.workers = static_cast<int>(value);
    }
    if (*stressOption) {
        uint64_t value = 0;
        if (std::string why = ParseWholeNumber(stress, 1, MAX_STRESS_MOBS, value); !why.empty())
            return refuse("--stress", stress, why + " (mobs on the field)");
        options.stressMobs = static_cast<int>(value);
    }
    options.screenshot = screenshot;
    if (!windowSize.empty()) {
        if (std::string why =
                ParseWindowSize(windowSize, options.windowWidth, options.windowHeight);
            !why.empty()) {
            fmt::print(stderr, "driftgrid: --window {}: {}\n", windowSize, why);
            return exit_code::USAGE;
        }
    }
    if (!inputScript.empty()) {
        std::string error;
        // A failed load comes back as an empty optional with the reason in error. An unusable
        // script counts as a usage error, not as a failed run.
        options.inputScript = InputScript::Load(inputScript, error);
        if (!options.inputScript) {
            fmt::print(stderr, "driftgrid: bad input script: {}\n", error);
            return exit_code::USAGE;
        }
    }
    if (options.inputScript) {
        const ReplayNotes& notes = options.inputScript->notes;
        // A seed from the command line beats the recorded one, with a warning when they differ: a
        // script recorded with 7 and started with --seed 9 plays 9, and without --seed it plays 7.
        // If the script has no seed note either, the seed stays empty.
        if (!options.seed) {
            options.seed = notes.seed;
        } else if (notes.seed && *notes.seed != *options.seed) {
            fmt::print(stderr,
                       "driftgrid: warning: {} was recorded with --seed {}; with --seed {} it "
                       "plays another run\n",
                       inputScript, *notes.seed, *options.seed);
        }
    }
    // Set from the clock first and then replaced by the script's note if there is one. This must
    // come before the daily block, which copies today into the seed.
    options.today = DailyRun::SeedForToday();
    if (options.inputScript) {
        const ReplayNotes& notes = options.inputScript->notes;
        // The day it was played on, so the menu's DAILY RUN plays the same seed again.
        if (notes.today) options.today = *notes.today;
        // A script recorded as a daily run starts as one without the flag being repeated.
        options.daily = options.daily || notes.daily;
    }
    if (options.daily) {
        // This tests the option and not options.seed, which may have been filled from the script's
        // notes above; testing that would refuse a replayed daily run that carries a seed note. A
        // daily script combined with --seed is refused too.
        if (*seedOption) {
            fmt::print(stderr, "driftgrid: --daily plays the day's seed; it takes no --seed\n");
            return exit_code::USAGE;
        }
        // Replaces a seed taken from the script, so the day's seed has the last word.
        options.seed = options.today;
    }
    if (!record.empty()) {
        if (options.autopilot) {
            fmt::print(stderr,
                       "driftgrid: --record: the autopilot steers the game itself, with no "
                       "input to record; its report carries the state hashes\n");
            return exit_code::USAGE;
        }
        // Checked before the run starts, so that a wrong path is reported before anything has been
        // played.
        if (std::string why = UnwritableFile(record); !why.empty())
            return refuse("--record", record, why);
        options.record = record;
    }
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);
    options.assetDir = assetDir;
    // Has to come before the display check, so that an autopilot run skips it.
    if (options.autopilot) options.headless = true;

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    // The error code is tested and not the return value, which is also false when the directory
    // already exists.
    if (ec) {
        fmt::print(stderr, "driftgrid: cannot create the data directory {}: {}\n",
                   options.dataDir.string(), ec.message());
        return exit_code::FAILED;
    }
    // Held until the program returns: a second copy on this directory would lose progress.
    DataDirLock::Refusal refusal;
    // Comes after the directory has been created, as the lock is taken on that directory. The
    // local variable holds it through RunGame below.
    const std::unique_ptr<DataDirLock> lock = DataDirLock::Acquire(options.dataDir, refusal);
    if (!lock) {
        fmt::print(stderr, "driftgrid: {}\n", refusal.message);
        // A directory in use has its own exit code, so a script can tell a second copy of the game
        // from other failures.
        return refusal.inUse ? exit_code::DATA_DIR_IN_USE : exit_code::FAILED;
    }

    if (!options.headless && !HasDisplay()) {
        // Nothing to show a run on: unless told how long to run, let the autopilot play one
        // and print what it did.
        fmt::print("No display found: running headless instead.\n");
        std::fflush(stdout);  // before the game's log lines on stderr
        options.headless = true;
        // The autopilot is off whenever this line is reached, since it would have set headless
        // above. With no options this plays the default 3 minutes and reports on standard output;
        // with "--frames 600", or with a script that supplies the input, the run is headless
        // without a pilot.
        options.autopilot = !options.frames && !options.exitAfter && !options.inputScript;
    }
    return RunGame(options);
}

}  // namespace dg
