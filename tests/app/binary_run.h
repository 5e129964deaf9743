#pragma once

// Runs the real program in a fresh temporary directory and reads back what it wrote.

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace dg::test {

struct BinaryRun : ::testing::Test {
    BinaryRun() {
        dir = std::filesystem::temp_directory_path() /
              ("driftgrid_run_" + std::to_string(getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    ~BinaryRun() override {
        if (!HasFailure()) std::filesystem::remove_all(dir);
    }

    // The exit code; standard output lands in out.txt, standard error in err.txt. A run that
    // hangs is stopped after fifteen minutes (exit code 124) rather than holding up the suite:
    // the autopilot runs take minutes under the sanitizers on a loaded two-core machine.
    int Run(const std::string& args) const {
        const std::string command = "timeout 900 env ASAN_OPTIONS=detect_leaks=0 '" +
                                    std::string(DRIFTGRID_BINARY) + "' " + args + " > '" +
                                    (dir / "out.txt").string() + "' 2> '" +
                                    (dir / "err.txt").string() + "'";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    std::string Read(const std::string& name) const {
        std::ifstream file(dir / name);
        std::stringstream s;
        s << file.rdbuf();
        return s.str();
    }
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
    }
    std::string Output() const { return Read("out.txt") + Read("err.txt"); }
    std::string Path(const std::string& name) const { return "'" + (dir / name).string() + "'"; }

    std::filesystem::path dir;
};

}  // namespace dg::test
