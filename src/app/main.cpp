#include <cstdio>
#include <exception>

#include "app/program.h"

// Every known failure is reported where it happens; this is the last word on anything else,
// so that no input ends in an abort.
int main(int argc, char** argv) {
    try {
        return dg::RunProgram(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "driftgrid: unexpected error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "driftgrid: unexpected error\n");
    }
    return dg::exit_code::FAILED;
}
