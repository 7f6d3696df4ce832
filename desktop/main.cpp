// zombie-defence: the game in a window, or headless for scripts and tests.
#include <iostream>

#include "Program.h"
#include "ProgramOptions.h"

int main(int argc, char** argv) {
    std::string error;
    std::optional<ProgramOptions> options = ProgramOptions::parse(argc, argv, error);
    if (!options) {
        std::cerr << "zombie-defence: " << error << "\n";
        return Program::BAD_INPUT;
    }
    if (options->help) {
        std::cout << ProgramOptions::usage();
        return 0;
    }
    return Program(std::move(*options)).run();
}
