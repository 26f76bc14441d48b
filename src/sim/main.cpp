// Entry point of torvale-sim, the soft controller.
#include "sim/SimCommand.h"

#include <iostream>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return torvale::sim::RunSim(args, std::cout, std::cerr);
}
