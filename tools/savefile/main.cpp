// savefile: prints a save file as JSON, or writes a save file from JSON.
#include <iostream>

#include "tools/savefile/savefile.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return savefile::run(args, std::cout, std::cerr);
}
