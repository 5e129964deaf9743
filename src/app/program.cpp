#include "app/program.h"

#include <CLI/CLI.hpp>
#include <cstdlib>
#include <fmt/core.h>
#include <system_error>

#include "app/game_session.h"

namespace dg {

std::filesystem::path DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
        return std::filesystem::path(xdg) / "driftgrid";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "driftgrid";
    }
    return std::filesystem::current_path() / "driftgrid-data";
}

namespace {

bool HasDisplay() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (const char* v = std::getenv(name); v && *v) return true;
    }
    // SDL's offscreen driver draws without any display server.
    if (const char* driver = std::getenv("SDL_VIDEODRIVER"); driver && *driver) return true;
    return false;
}

}  // namespace

int RunProgram(int argc, char** argv) {
    CLI::App cli{"Driftgrid: steer a craft of square modules over an endless sea, fight waves of "
                 "mobs, grow your craft.",
                 "driftgrid"};
    ProgramOptions options;
    uint64_t seed = 0;
    int64_t frames = 0;
    std::string dataDir;
    cli.add_flag("--headless", options.headless,
                 "Run without a window (no display needed); the game runs at full speed");
    auto* seedOption = cli.add_option("--seed", seed, "Seed of the run; the same seed replays "
                                                      "the same run");
    auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")
                             ->check(CLI::PositiveNumber);
    cli.add_option("--data-dir", dataDir,
                   "Where progress and the analytics outbox are kept (default: " +
                       DefaultDataDir().string() + ")");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (*seedOption) options.seed = seed;
    if (*framesOption) options.frames = frames;
    options.dataDir = dataDir.empty() ? DefaultDataDir() : std::filesystem::path(dataDir);

    std::error_code ec;
    std::filesystem::create_directories(options.dataDir, ec);
    if (ec) {
        fmt::print(stderr, "driftgrid: cannot create the data directory {}: {}\n",
                   options.dataDir.string(), ec.message());
        return 1;
    }

    if (!options.headless && !HasDisplay()) {
        fmt::print("No display found: running headless instead.\n");
        options.headless = true;
    }
    return RunGame(options);
}

}  // namespace dg
