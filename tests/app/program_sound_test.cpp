// The real program's sound, captured with SDL's "disk" audio driver, which writes the mixed
// output to a file instead of a sound card.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

// Headless runs never open the audio device at all.
TEST_F(ProgramSound, AHeadlessRunOpensNoAudio) {
    ASSERT_EQ(Run("", "--headless --seed 1 --frames 600"), 0) << Log();
    EXPECT_FALSE(fs::exists(Audio())) << Log();
}

}  // namespace
}  // namespace dg
