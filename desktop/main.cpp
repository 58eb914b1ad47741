// icecream: the game in a desktop window, or the headless runner (see desktop/README.md).
#include "CommandLine.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    return frontend::runCommandLine(args, std::cout, std::cerr);
}
