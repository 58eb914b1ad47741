// icecream: the game in a desktop window, or the headless runner (see desktop/README.md).
#include "CommandLine.h"
#include "monkey/Monkey.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    // --monkey SEED --events N: the random-input runner takes over (desktop/monkey/).
    if (auto status = monkey::runFromCommandLine(args, std::cout, std::cerr)) return *status;
    return frontend::runCommandLine(args, std::cout, std::cerr);
}
