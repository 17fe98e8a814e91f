#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/platform/NetworkReachability.h"

// Presses for a run, one a line:
//
//   # comment (also after a line's text)
//   120 tap 0.5 0.25     frame 120: tap at x 0.5, y 0.25 of the frame from its bottom left
//   2.5s key o           at 2.5 s of game time: press the key "o"
//   3.0 key escape       a number with a decimal point is a time in seconds too
//
// A whole number is a frame number (the first frame is 1, the last maxFrame); a number with a
// trailing "s" or a decimal point is a time in seconds, and the press happens in the first frame
// whose game time has reached it. Each press is a down in its frame and an up in the next. Tap coordinates
// lie in 0..1; key names are those Input takes (matched without regard to case). Blank lines
// are skipped.
//
// A recorded run (--record) adds what replaying it exactly needs. Its input arrives as the
// input module saw it, each event in its frame: "down X Y", "up X Y", "move X Y" (X, Y may lie
// outside 0..1, dragged beyond the window), "wheel D", "keydown NAME", "keyup NAME". A window's frame
// times vary, so each frame carries its step: "17 dt 0.016683421" (seconds, to the
// nanosecond), and "17 pause 2.5" for time spent hidden before it, which counts in real time
// but is no frame step; on the recorded clock a frame without a step takes 1/60 s. Steps and
// hidden time add up to at most 50 years; recorded positions and wheel turns lie within
// -10000..10000. Settings,
// one a line, anywhere:
//
//   seed 7               the random numbers and ticks
//   clock fixed          the headless clock (1/60 s a frame); "clock recorded": the dt lines
//   utc 1798078422000000000   UTC at the start, nanoseconds since 1970 (up to 2200); "utc-offset 3600"
//   network lan          what the device reported: none, carrier or lan
//   prefs {"coins":12}   the saved preferences the run started from, a JSON object
//   end 5400             the run's last frame (at most maxFrame, as for any frame number)
//   summary stages=3 frames=5400   the summary line the run ended with
class InputScript {
public:
    // The last frame a run can be bound to; frame numbers go up to it.
    static constexpr uint64_t maxFrame = 4'294'967'295;

    struct Press {
        enum class Kind { Tap, Key, Down, Up, Move, Wheel, KeyDown, KeyUp };
        enum class Trigger { Frame, Time };
        Trigger trigger = Trigger::Frame;
        uint64_t frame = 0;  // Trigger::Frame
        double seconds = 0;  // Trigger::Time
        Kind kind = Kind::Tap;
        Vector2 viewport;  // Tap, Down, Up, Move
        float wheel = 0;   // Wheel
        std::string key;   // Key, KeyDown, KeyUp: lower case
        int line = 0;      // in the source, for messages
    };

    enum class Clock { Fixed, Recorded };
    // What a recorded run started from; each unset when the script does not say.
    struct Settings {
        std::optional<uint32_t> seed;
        std::optional<Clock> clock;
        std::optional<int64_t> utcNanoseconds;
        std::optional<int32_t> utcOffsetSeconds;
        std::optional<NetworkReachability> network;
        std::optional<std::string> preferences;  // a JSON object, on one line
        std::optional<uint64_t> lastFrame;
        std::optional<std::string> summary;  // key=value pairs, one space between them
    };

    InputScript() = default;
    // Throws InputScriptError naming `sourceName` and the line of the first bad line.
    static InputScript Parse(const std::string& text, const std::string& sourceName);
    // Throws InputScriptError when the file cannot be read (also when it is a folder, not a
    // regular file or larger than RegularFile's limit) or has a bad line.
    static InputScript Load(const std::filesystem::path& file);

    // The script as text that Parse reads back to the same script (comments aside).
    std::string ToText() const;

    const std::vector<Press>& Presses() const { return presses; }
    bool empty() const { return presses.empty(); }
    void Add(Press press) { presses.push_back(std::move(press)); }

    Settings settings;
    // Real time of a frame (nanoseconds since the previous one), and time hidden before it.
    std::map<uint64_t, int64_t> frameSteps;
    std::map<uint64_t, int64_t> pauses;

private:
    std::vector<Press> presses;
};
