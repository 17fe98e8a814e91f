/*
 * Parses the arguments, then either prints the parser's text and leaves with its status, or runs
 * the program and turns exceptions into a message on stderr and status 1.
 */
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Program.h"
#include "engine/platform/AssetError.h"
#include "engine/render/DisplayError.h"

int main(int argc, char** argv) {
    CommandLine::Outcome parsed = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    if (parsed.exitStatus) {
        std::fputs(parsed.text.c_str(), *parsed.exitStatus == 0 ? stdout : stderr);
        return *parsed.exitStatus;
    }
    // The constructor is inside the try, so its failures are reported too; the general handler
    // stands last because the first match wins.
    try {
        Program program(parsed.options);
        return program.Run();
    } catch (const DisplayError& e) {
        std::fprintf(stderr, "knifegame: no display to open a window on (%s); use --headless to run without one\n",
                     e.what());
        return 1;
    } catch (const AssetError& e) {
        std::fprintf(stderr, "knifegame: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "knifegame: %s\n", e.what());
        return 1;
    }
}
