#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"

// Presses for a headless run, one a line:
//
//   # comment (also after a line's text)
//   120 tap 0.5 0.25     frame 120: tap at x 0.5, y 0.25 of the play area from its bottom left
//   2.5s key o           at 2.5 s of game time: press the key "o"
//   3.0 key escape       a number with a decimal point is a time in seconds too
//
// A whole number is a frame number (the first frame is 1); a number with a trailing "s" or a
// decimal point is a time in seconds, and the press happens in the first frame whose game time
// has reached it. Each press is a down in its frame and an up in the next. Tap coordinates
// lie in 0..1; key names are those Input takes (matched without regard to case). Blank lines
// are skipped.
class InputScript {
public:
    struct Press {
        enum class Kind { Tap, Key };
        enum class Trigger { Frame, Time };
        Trigger trigger = Trigger::Frame;
        uint64_t frame = 0;  // Trigger::Frame
        double seconds = 0;  // Trigger::Time
        Kind kind = Kind::Tap;
        Vector2 viewport;  // Kind::Tap
        std::string key;   // Kind::Key, lower case
        int line = 0;      // in the source, for messages
    };

    InputScript() = default;
    // Throws InputScriptError naming `sourceName` and the line of the first bad line.
    static InputScript Parse(const std::string& text, const std::string& sourceName);
    // Throws InputScriptError when the file cannot be read (also when it is a folder, not a
    // regular file or larger than RegularFile's limit) or has a bad line.
    static InputScript Load(const std::filesystem::path& file);

    const std::vector<Press>& Presses() const { return presses; }
    bool empty() const { return presses.empty(); }

private:
    std::vector<Press> presses;
};
