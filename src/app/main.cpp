#include "app/program.h"

int main(int argc, char** argv) {
    return dg::RunProgram(argc, argv);
}
