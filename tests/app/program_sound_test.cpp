// The real program: its sound, captured with SDL's "disk" audio driver (it writes the mixed
// output to a file instead of a sound card), and a setting that outlives a run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace dg {
namespace {

namespace fs = std::filesystem;

struct ProgramSound : ::testing::Test {
    ProgramSound() {
        dir = fs::temp_directory_path() /
              ("driftgrid_sound_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ProgramSound() override {
        if (!HasFailure()) fs::remove_all(dir);
    }
    int Run(const std::string& env, const std::string& args) const {
        const std::string command =
            "timeout 300 env ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=disk "
            "SDL_DISKAUDIOFILE='" +
            Audio().string() + "' " + env + " '" + std::string(DRIFTGRID_BINARY) + "' " + args +
            " --data-dir '" + dir.string() + "' > '" + (dir / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::path Audio() const { return dir / "audio.raw"; }
    std::string Log() const {
        std::ifstream in(dir / "log.txt");
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // 16-bit samples that are not silence.
    size_t Sounding() const {
        std::ifstream in(Audio(), std::ios::binary);
        std::vector<int16_t> samples(fs::exists(Audio()) ? fs::file_size(Audio()) / 2 : 0);
        in.read(reinterpret_cast<char*>(samples.data()),
                static_cast<std::streamsize>(samples.size() * 2));
        size_t n = 0;
        for (int16_t s : samples)
            if (s > 64 || s < -64) ++n;
        return n;
    }
    fs::path dir;
};

// A windowed run (START pressed, the start guns firing) mixes real samples: the music and
// the effects reach the sound card.
TEST_F(ProgramSound, AWindowedRunSounds) {
    std::ofstream(dir / "script.txt") << "0.3 key Enter down\n0.35 key Enter up\n";
    const int code = Run("SDL_VIDEODRIVER=offscreen", "--seed 1 --exit-after 4 --input-script '" +
                                                          (dir / "script.txt").string() + "'");
    if (code == 0 && Log().find("running headless instead") != std::string::npos)
        GTEST_SKIP() << "no offscreen window here: " << Log();
    ASSERT_EQ(code, 0) << Log();
    EXPECT_GT(Sounding(), 44100u) << Log();  // well over half a second of sound
}

// The size of a PNG the program saved (its header), or 0 x 0.
std::pair<uint32_t, uint32_t> PngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return {0, 0};
    const auto word = [&h](int at) {
        return (uint32_t{h[at]} << 24) | (uint32_t{h[at + 1]} << 16) | (uint32_t{h[at + 2]} << 8) |
               uint32_t{h[at + 3]};
    };
    return {word(16), word(20)};
}

// The settings screen's fullscreen switch, turned on with the mouse in one run, is applied
// when the next run starts from the same data directory: its window is no longer 540 x 960.
TEST_F(ProgramSound, FullscreenChosenInSettingsIsAppliedAtTheNextStart) {
    const std::string window = "SDL_VIDEODRIVER=offscreen";
    const std::string shot =
        " --window 540x960 --frames 5 --screenshot '" + (dir / "shot.png").string() + "'";
    ASSERT_EQ(Run(window, "--seed 1" + shot), 0) << Log();
    if (Log().find("running headless instead") != std::string::npos)
        GTEST_SKIP() << "no offscreen window here: " << Log();
    ASSERT_EQ(PngSize(dir / "shot.png"), std::make_pair(540u, 960u));

    // SETTINGS in the menu's corner, then the fullscreen row's switch.
    std::ofstream(dir / "script.txt") << "0.5 click 850 105\n1.0 click 895 810\n";
    ASSERT_EQ(Run(window, "--seed 1 --exit-after 1.5 --input-script '" +
                              (dir / "script.txt").string() + "'"),
              0)
        << Log();
    ASSERT_EQ(Run(window, "--seed 1" + shot), 0) << Log();
    EXPECT_NE(PngSize(dir / "shot.png"), std::make_pair(540u, 960u)) << Log();
}

// Headless runs never open the audio device at all.
TEST_F(ProgramSound, AHeadlessRunOpensNoAudio) {
    ASSERT_EQ(Run("", "--headless --seed 1 --frames 600"), 0) << Log();
    EXPECT_FALSE(fs::exists(Audio())) << Log();
}

}  // namespace
}  // namespace dg
