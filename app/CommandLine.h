#pragma once
#include <optional>
#include <string>
#include <vector>

#include "ProgramOptions.h"

// Parses knifegame's options. Values come as "--frames 30" or "--frames=30".
class CommandLine {
public:
    struct Outcome {
        ProgramOptions options;
        // Set when the program should stop at once: 0 after --help / --version (text holds what
        // to print on stdout), 2 for a bad command line (text holds the message for stderr).
        std::optional<int> exitStatus;
        std::string text;
    };

    static Outcome Parse(const std::vector<std::string>& arguments);
    static std::string Usage();
    static std::string Version();
};
