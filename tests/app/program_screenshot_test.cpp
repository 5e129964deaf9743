#include <gtest/gtest.h>
#include <stb/stb_image.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/input_script.h"

namespace dg {
namespace {

namespace fs = std::filesystem;

struct Rgb {
    int r, g, b;
};

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> data{nullptr, stbi_image_free};
    Rgb At(int x, int y) const {
        const stbi_uc* p = data.get() + (static_cast<size_t>(y) * width + x) * 4;
        return {p[0], p[1], p[2]};
    }
};

// Runs the real program in a fresh directory; the output lands in that directory's log.txt.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("driftgrid_program_" + std::to_string(getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    void WriteScript(const std::string& text) const { std::ofstream(dir_ / "script.txt") << text; }

    // `prefix` comes before the binary (environment, xvfb-run).
    int Run(const std::string& prefix, const std::string& args) const {
        const std::string command = "env ASAN_OPTIONS=detect_leaks=0 SDL_AUDIODRIVER=dummy " +
                                    prefix + " '" + std::string(DRIFTGRID_BINARY) + "' " + args +
                                    " --data-dir '" + dir_.string() + "' > '" +
                                    (dir_ / "log.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Log() const {
        std::ifstream file(dir_ / "log.txt");
        std::stringstream s;
        s << file.rdbuf();
        return s.str();
    }

    Png Load(const std::string& name) const {
        Png png;
        int channels = 0;
        png.data.reset(stbi_load((dir_ / name).c_str(), &png.width, &png.height, &channels, 4));
        return png;
    }

    // Taps START on the menu, then holds the pointer down at canvas (540, 1400) and drags it
    // up-right for a second; still held when the run ends, so the joystick is on the picture.
    void CheckScriptedRun(const std::string& prefix) {
        WriteScript(
            "# start the run, then hold and drag the floating joystick\n"
            "0.3 click 540 1620\n"
            "1.5 down 540 1400\n"
            "1.6 drag 700 1250 1.0\n");
        ASSERT_EQ(Run(prefix, "--exit-after 3.2 --screenshot '" + (dir_ / "shot.png").string() +
                                  "' --input-script '" + (dir_ / "script.txt").string() + "'"),
                  0)
            << Log();
        const Png png = Load("shot.png");
        ASSERT_TRUE(png.data) << "no PNG written\n" << Log();
        ASSERT_EQ(png.width, 540);  // the default window, canvas scale 0.5
        ASSERT_EQ(png.height, 960);

        // The sea fills the background: blue-green over the lower part, away from the craft
        // and the joystick.
        int sea = 0, samples = 0;
        for (int y = 600; y < 960; y += 24) {
            for (int x = 10; x < 540; x += 40) {
                if (std::abs(x - 270) < 110 && std::abs(y - 700) < 110) continue;  // joystick
                const Rgb p = png.At(x, y);
                ++samples;
                sea += p.g > p.r + 20 && p.b > p.r + 20;
            }
        }
        // Drifting modules and opponents' crafts may stand in a few samples.
        EXPECT_GT(sea, samples * 3 / 4) << sea << " of " << samples;
        // The HUD of a running stage: the level badge at the top left, the coin at the top
        // right (the menu's panel is gone).
        const Rgb badge = png.At(36, 47);  // beside the digit
        EXPECT_TRUE(badge.g > badge.r + 60 && badge.g > 120) << "no level badge";
        const Rgb coin = png.At(403, 157);
        EXPECT_TRUE(coin.r > 180 && coin.g > 140 && coin.b < 90) << "no coin on the HUD";
        const Rgb menu = png.At(270, 810);
        EXPECT_FALSE(menu.g > menu.r + 100 && menu.g > 160) << "the START button is still up";
        for (int x : {20, 270, 520}) {
            const Rgb top = png.At(x, 20);
            EXPECT_TRUE(top.g > top.r && top.b > top.r) << "top row is not sea or sky";
        }

        // The craft near the centre (the rig glides after it, so it lags a little behind a
        // moving craft): the blue main module and the light plates of its modules.
        int blue = 0, plate = 0;
        for (int y = 400; y <= 560; y += 4) {
            for (int x = 170; x <= 370; x += 4) {
                const Rgb p = png.At(x, y);
                blue += p.b > p.r + 80 && p.b > p.g + 40;
                plate += std::abs(p.r - p.b) < 30 && p.r + p.g + p.b > 500;
            }
        }
        EXPECT_GT(blue, 20) << "no main module near the centre";
        EXPECT_GT(plate, 20) << "no module plates near the centre";

        // The joystick: its knob sits 120 canvas px from the press point toward the drag,
        // brighter than the sea around it; the press point itself is only faintly lit.
        const float dx = 160.0f, dy = -150.0f, len = std::sqrt(dx * dx + dy * dy);
        const int kx = static_cast<int>(270 + 0.5f * 120.0f * dx / len);
        const int ky = static_cast<int>(700 + 0.5f * 120.0f * dy / len);
        const Rgb knob = png.At(kx, ky);
        const Rgb beside = png.At(kx + 90, ky + 90);
        EXPECT_GT(knob.r + knob.g + knob.b, beside.r + beside.g + beside.b + 120)
            << "no joystick knob at " << kx << "," << ky;
    }

    fs::path dir_;
};

TEST_F(ProgramTest, ScriptedDragDrawsSeaCraftAndJoystickOffscreen) {
    CheckScriptedRun("SDL_VIDEODRIVER=offscreen");
}

TEST_F(ProgramTest, ScriptedDragDrawsSeaCraftAndJoystickUnderXvfb) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "xvfb-run is not installed";
    CheckScriptedRun("SDL_VIDEODRIVER=x11 xvfb-run -a -s '-screen 0 1280x1024x24'");
}

// The debug chest lies ahead of the craft; the craft sails into it, the wheel opens, Enter
// spins it: a second into the spin the gold highlight stands on a slot of the ring round the
// board and SKIP has taken SPIN's place.
TEST_F(ProgramTest, ADebugChestOpensTheLuckWheelWhichEnterSpins) {
    WriteScript(
        "0.5 key Enter down\n0.6 key Enter up\n"
        "3.3 key W down\n4.4 key W up\n"
        "6.0 key Enter down\n6.1 key Enter up\n");
    ASSERT_EQ(Run("SDL_VIDEODRIVER=offscreen DRIFTGRID_DEBUG_CHEST_AT=3",
                  "--seed 1 --exit-after 7 --screenshot '" + (dir_ / "shot.png").string() +
                      "' --input-script '" + (dir_ / "script.txt").string() + "'"),
              0)
        << Log();
    const Png png = Load("shot.png");
    ASSERT_TRUE(png.data) << "no PNG written\n" << Log();
    const auto gold = [](Rgb p) { return p.r > 200 && p.g > 160 && p.b < 110; };
    // The board spans (54, 280) to (486, 712) at this scale; its middle holds the coin.
    int frame = 0;
    for (int y = 282; y < 712; y += 2) {
        for (int x = 56; x < 486; x += 2) {
            if (x > 140 && x < 400 && y > 365 && y < 630) continue;
            frame += gold(png.At(x, y));
        }
    }
    EXPECT_GT(frame, 60) << "no gold highlight on the ring";
    int title = 0;
    for (int y = 200; y < 240; ++y)
        for (int x = 100; x < 440; x += 2)
            title += gold(png.At(x, y));
    EXPECT_GT(title, 100) << "no title";
    const Rgb button = png.At(140, 795);
    EXPECT_FALSE(button.g > button.r + 60) << "SPIN is still shown";
    EXPECT_TRUE(button.b > button.r + 20 && button.r < 90) << "no SKIP button";
}

TEST_F(ProgramTest, ABadInputScriptStopsWithTheLineNamed) {
    WriteScript("0.5 down 540 1400\n\n0.7 wiggle 3\n");
    EXPECT_EQ(Run("", "--headless --input-script '" + (dir_ / "script.txt").string() + "'"), 2);
    EXPECT_NE(Log().find("script.txt:3: unknown verb \"wiggle\""), std::string::npos) << Log();
}

TEST(InputScriptTest, ParsesEveryVerbAndNamesTheFirstBadLine) {
    std::string error;
    const auto script = InputScript::Parse(
        "# comment\n"
        "0 down 540 960\n"
        "0.25 move 600 900\n"
        "0.5 drag 700 800 1.5\n"
        "2 up\n"
        "2.5 key w down\n"
        "3 stick -1 0.5\n"
        "3 click 10 20\n"
        "4 up 1 2\r\n",
        "s", error);
    ASSERT_TRUE(script) << error;
    using K = InputScriptEvent::Kind;
    const K kinds[] = {K::Down, K::Move, K::Drag, K::Up, K::Key, K::Stick, K::Down, K::Up, K::Up};
    ASSERT_EQ(script->events.size(), std::size(kinds));
    for (size_t i = 0; i < std::size(kinds); ++i)
        EXPECT_EQ(script->events[i].kind, kinds[i]) << i;
    EXPECT_EQ(script->events[4].key, Key::W);
    EXPECT_TRUE(script->events[4].keyDown);
    EXPECT_DOUBLE_EQ(script->events[2].duration, 1.5);
    EXPECT_NEAR(script->events[7].time, 3.0 + 1.0 / 60.0, 1e-9);  // the click's release
    EXPECT_FALSE(script->events[3].hasPosition);

    struct Bad {
        const char* text;
        const char* message;
    };
    const Bad bads[] = {
        {"1 down 5\n", "s:1: expected: <time> down X Y"},
        {"\n\nsoon up\n", "s:3: expected a time"},
        {"1 up\n0.5 up\n", "s:2: the time goes backwards"},
        {"1 key Q down\n", "s:1: unknown key \"Q\""},
        {"1 key W sideways\n", "s:1: a key goes"},
        {"1 stick 2 0\n", "s:1: expected: <time> stick"},
        {"1 move 3 4 5\n", "s:1: too many words"},
        {"1 drag 3 4\n", "s:1: expected: <time> drag"},
        {"-1 up\n", "s:1: expected a time"},
        {"1 up 1e39 2\n", "s:1: the position is too far off the canvas"},
        {"1 drag 5 -4e38 0.5\n", "s:1: the position is too far off the canvas"},
    };
    for (const Bad& b : bads) {
        EXPECT_FALSE(InputScript::Parse(b.text, "s", error)) << b.text;
        EXPECT_EQ(error.rfind(b.message, 0), 0u) << error;
    }
}

TEST(InputScriptTest, LoadsOnlyRegularFilesAndSkipsAByteOrderMark) {
    char pattern[] = "/tmp/dg-script-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path dir = pattern;
    std::ofstream(dir / "marked.txt") << "\xEF\xBB\xBF"
                                      << "0.5 down 540 1400\n1 up\n";
    std::string error;
    const auto marked = InputScript::Load(dir / "marked.txt", error);
    ASSERT_TRUE(marked) << error;
    EXPECT_EQ(marked->events.size(), 2u);

    // A pipe would block the start until something wrote to it; a folder would read as empty.
    ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
    struct Bad {
        fs::path path;
        const char* problem;
    };
    for (const Bad& b : {Bad{dir, "is a directory, not a file"},
                         Bad{dir / "pipe", "is not a regular file (a named pipe)"},
                         Bad{dir / "missing", "cannot open the file (No such file"}}) {
        EXPECT_FALSE(InputScript::Load(b.path, error)) << b.path;
        EXPECT_EQ(error.rfind(b.path.string() + ": " + b.problem, 0), 0u) << error;
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace dg
