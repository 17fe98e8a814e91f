/*
 * Turns the argument list into a ProgramOptions, or into an exit status with a text to print.
 * Parse answers help and version requests first, then hands the arguments to ParseOne, which looks
 * a name up in one of two tables and runs the function stored there on the options. Value readers
 * refuse bad text by throwing BadOption, which Parse turns into status 2 and a message. Rules that
 * involve several options wait until every argument is read, so the order on the command line does
 * not affect them.
 */
#include "CommandLine.h"

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>

#include "content/GameRunSettings.h"
#include "engine/core/VisibleText.h"
#include "engine/platform/InputScript.h"

namespace {
// Private to this file, so the catch in Parse takes only refusals raised here; other exceptions
// pass through to the caller.
struct BadOption : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Bounds are inclusive, and Number also sets what is readable: for an unsigned type, from_chars
// does not accept a minus sign, so "-5" is refused rather than wrapped round.
template <class Number>
Number ParseNumber(const std::string& option, const std::string& text, Number minimum, Number maximum) {
    Number value{};
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it cannot use, so the end test is what refuses
    // "12x". Empty text and numbers too large for the type come back as an error.
    if (error != std::errc{} || end != text.data() + text.size() || value < minimum || value > maximum)
        throw BadOption(option + " needs a whole number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + ", got '" + text + "'");
    return value;
}

// N separators give N + 1 parts, with empty ones kept: "540x" becomes "540" and "". Callers can
// therefore check the count alone and leave an empty part for ParseNumber to refuse.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t at; (at = text.find(separator, start)) != std::string::npos; start = at + 1)
        parts.push_back(text.substr(start, at - start));
    parts.push_back(text.substr(start));
    return parts;
}

ProgramOptions::Size ParseSize(const std::string& option, const std::string& text) {
    auto parts = Split(text, 'x');
    if (parts.size() != 2) throw BadOption(option + " needs WIDTHxHEIGHT in pixels, e.g. 540x960, got '" + text + "'");
    // Braces evaluate left to right, so when both numbers are bad the message is about the width.
    return {ParseNumber(option, parts[0], 16, 8192), ParseNumber(option, parts[1], 16, 8192)};
}

// The corner may be 0 but the width and height must be at least 1. Whether the area fits the
// screen is left to CheckTogether, since --size may come later.
ProgramOptions::Area ParseArea(const std::string& option, const std::string& text) {
    auto parts = Split(text, ',');
    if (parts.size() != 4) throw BadOption(option + " needs X,Y,W,H in pixels, e.g. 0,60,540,840, got '" + text + "'");
    return {ParseNumber(option, parts[0], 0, 8192), ParseNumber(option, parts[1], 0, 8192),
            ParseNumber(option, parts[2], 1, 8192), ParseNumber(option, parts[3], 1, 8192)};
}

void AddCapture(ProgramOptions& o, const std::string& option, const std::string& text) {
    // Only the first '=' separates, so a file name may contain more: "120=a=b.png" is frame 120
    // and file "a=b.png". With "=shot.png" the frame text is empty and ParseNumber refuses it.
    size_t equals = text.find('=');
    if (equals == std::string::npos || equals + 1 == text.size())
        throw BadOption(option + " needs FRAME=FILE, e.g. 120=shot.png, got '" + text + "'");
    uint64_t frame = ParseNumber<uint64_t>(option, text.substr(0, equals), 1, InputScript::maxFrame);
    // emplace leaves an existing entry alone and reports false, so a repeated frame is an error
    // instead of silently dropping one of the files.
    if (!o.captures.emplace(frame, text.substr(equals + 1)).second)
        throw BadOption(option + " names frame " + std::to_string(frame) + " twice");
}

std::string Describe(const ProgramOptions::Area& a) {
    return std::to_string(a.x) + "," + std::to_string(a.y) + "," + std::to_string(a.width) + "," +
           std::to_string(a.height);
}

// The screen a safe area must fit in, when it is known before the window opens.
std::optional<ProgramOptions::Size> KnownScreen(const ProgramOptions& o) {
    // An explicit size wins, with or without a window. A windowed run without one yields nothing,
    // and the fit check is then skipped.
    if (o.size) return o.size;
    if (o.headless) return ProgramOptions::Size{GameRunSettings::defaultWidth, GameRunSettings::defaultHeight};
    return std::nullopt;
}

// Options that are each fine alone but not together.
void CheckTogether(const ProgramOptions& o) {
    // The limit itself is allowed: with --frames 100, a capture at 100 passes and one at 101 is
    // refused. The map is ordered, so the lowest offending frame is the one named.
    if (o.frames)
        for (const auto& [frame, file] : o.captures)
            if (frame > *o.frames)
                throw BadOption("--capture " + std::to_string(frame) + "=" + file +
                                " is past the last frame (--frames " + std::to_string(*o.frames) + ")");
    // Tests presence, not value: --timing-error 0 also needs --autoplay.
    if (o.timingErrorMs && !o.autoplay)
        throw BadOption("--timing-error sets how the built-in player throws: add --autoplay");
    auto screen = KnownScreen(o);
    // Touching the edge is a fit: 0,60,540,840 on 540x960 reaches 540 and 900. ParseArea caps each
    // number at 8192, so the int sums stay at or below 16384.
    if (o.safeArea && screen &&
        (o.safeArea->x + o.safeArea->width > screen->width || o.safeArea->y + o.safeArea->height > screen->height))
        throw BadOption("--safe-area " + Describe(*o.safeArea) + " does not fit in the " +
                        std::to_string(screen->width) + "x" + std::to_string(screen->height) + " screen");
}

// Needed because "--record=" reaches the table with a value that is present but empty.
std::string NonEmpty(const std::string& option, const std::string& text) {
    if (text.empty()) throw BadOption(option + " needs a value");
    return text;
}

using Flag = std::function<void(ProgramOptions&)>;
using Valued = std::function<void(ProgramOptions&, const std::string& option, const std::string& value)>;

// Built on the first call and kept for the whole program, so the returned reference stays valid.
// The functions capture nothing and get the options passed in, which lets separate parses share
// the table.
const std::map<std::string, Flag>& Flags() {
    static const std::map<std::string, Flag> flags{
        {"--headless", [](ProgramOptions& o) { o.headless = true; }},
        {"--render-all", [](ProgramOptions& o) { o.renderAll = true; }},
        {"--fullscreen", [](ProgramOptions& o) { o.fullscreen = true; }},
        {"--mute", [](ProgramOptions& o) { o.mute = true; }},
        {"--verbose", [](ProgramOptions& o) { o.verbose = true; }},
        {"--autoplay", [](ProgramOptions& o) { o.autoplay = true; }},
    };
    return flags;
}

// Most entries assign, so the last of a repeated option wins: --seed 1 --seed 2 leaves 2.
// --capture adds to a map instead. A name must not also be in Flags, which ParseOne searches
// first.
const std::map<std::string, Valued>& ValuedOptions() {
    static const std::map<std::string, Valued> options{
        {"--frames", [](ProgramOptions& o, const std::string& n,
                        const std::string& v) { o.frames = ParseNumber<uint64_t>(n, v, 1, InputScript::maxFrame); }},
        {"--seed",
         [](ProgramOptions& o, const std::string& n, const std::string& v) {
             o.seed = ParseNumber<uint32_t>(n, v, 0, std::numeric_limits<uint32_t>::max());
         }},
        {"--timing-error", [](ProgramOptions& o, const std::string& n,
                              const std::string& v) { o.timingErrorMs = ParseNumber(n, v, 0, 1000); }},
        {"--stages", [](ProgramOptions& o, const std::string& n,
                        const std::string& v) { o.stages = ParseNumber(n, v, 1, 1000000); }},
        {"--screenshot",
         [](ProgramOptions& o, const std::string& n, const std::string& v) { o.screenshot = NonEmpty(n, v); }},
        {"--data-dir",
         [](ProgramOptions& o, const std::string& n, const std::string& v) { o.dataDir = NonEmpty(n, v); }},
        {"--assets",
         [](ProgramOptions& o, const std::string& n, const std::string& v) { o.assetsDir = NonEmpty(n, v); }},
        {"--input",
         [](ProgramOptions& o, const std::string& n, const std::string& v) { o.inputFile = NonEmpty(n, v); }},
        {"--record", [](ProgramOptions& o, const std::string& n, const std::string& v) { o.record = NonEmpty(n, v); }},
        {"--scene-data",
         [](ProgramOptions& o, const std::string& n, const std::string& v) { o.sceneData = NonEmpty(n, v); }},
        {"--size", [](ProgramOptions& o, const std::string& n, const std::string& v) { o.size = ParseSize(n, v); }},
        {"--safe-area",
         [](ProgramOptions& o, const std::string& n, const std::string& v) { o.safeArea = ParseArea(n, v); }},
        {"--capture", [](ProgramOptions& o, const std::string& n, const std::string& v) { AddCapture(o, n, v); }},
    };
    return options;
}

// Takes i by reference because an option may use up two arguments; on return i is at the last one
// used, and the loop in Parse steps past it.
void ParseOne(ProgramOptions& o, const std::vector<std::string>& args, size_t& i) {
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // Cuts at the first '=', so "--capture=120=shot.png" gives the value "120=shot.png". The value
    // has to be copied out before name is shortened.
    if (size_t equals = name.find('='); name.rfind("--", 0) == 0 && equals != std::string::npos) {
        inlineValue = name.substr(equals + 1);
        name = name.substr(0, equals);
    }
    if (auto flag = Flags().find(name); flag != Flags().end()) {
        // "--mute=" is refused too, since an empty inline value still counts as given.
        if (inlineValue) throw BadOption(name + " takes no value");
        flag->second(o);
        return;
    }
    auto valued = ValuedOptions().find(name);
    if (valued == ValuedOptions().end()) {
        if (name.rfind("-", 0) == 0) throw BadOption("unknown option '" + name + "'");
        throw BadOption("unexpected argument '" + name + "'");
    }
    if (!inlineValue) {
        if (i + 1 >= args.size()) throw BadOption(name + " needs a value");
        // The next argument is taken whatever it starts with, so "--seed -5" is refused by
        // ParseNumber as a bad number, not as an unknown option.
        inlineValue = args[++i];
    }
    valued->second(o, name, *inlineValue);
}

// Compares whole arguments, so "--help=1" does not match and ends up as an unknown option.
bool Asks(const std::vector<std::string>& args, const std::string& option) {
    for (const auto& a : args)
        if (a == option) return true;
    return false;
}
}  // namespace

CommandLine::Outcome CommandLine::Parse(const std::vector<std::string>& arguments) {
    Outcome outcome;
    // Comes before any parsing, so help is shown even when other arguments are wrong, and it wins
    // over --version.
    if (Asks(arguments, "--help") || Asks(arguments, "-h")) {
        outcome.exitStatus = 0;
        outcome.text = Usage();
        return outcome;
    }
    if (Asks(arguments, "--version")) {
        outcome.exitStatus = 0;
        outcome.text = Version();
        return outcome;
    }
    try {
        // A refusal stops at the first bad argument and leaves the options set so far in the
        // outcome, so exitStatus must be looked at before options is used.
        for (size_t i = 0; i < arguments.size(); ++i) ParseOne(outcome.options, arguments, i);
        CheckTogether(outcome.options);
    } catch (const BadOption& bad) {
        outcome.exitStatus = 2;
        outcome.text =
            "knifegame: " + VisibleText::Of(bad.what()) + "\nTry 'knifegame --help' for the list of options.\n";
    }
    return outcome;
}

std::string CommandLine::Version() { return std::string("knifegame ") + KNIFE_VERSION + "\n"; }

// Written by hand, not built from the tables: a new option needs a line here as well. The 540x960
// shown is plain text too, while KnownScreen reads its default from GameRunSettings, so the two
// have to be kept in step.
std::string CommandLine::Usage() {
    return "Usage: knifegame [OPTION]...\n"
           "Knife by Fernhollow: throw knives into the turning target.\n"
           "\n"
           "  --headless            run without a window: fixed-step clock, software renderer, silent audio\n"
           "  --frames N            stop after N frames\n"
           "  --stages N            stop after N stages\n"
           "  --seed S              seed the random numbers and clocks, so a run replays exactly\n"
           "  --autoplay            let the built-in player throw\n"
           "  --timing-error MS     with --autoplay: throw like a person, aiming at the middle of the best gap and\n"
           "                        off by a normal timing error of MS milliseconds (standard deviation)\n"
           "  --input FILE          play a script of presses (a frame or a time, then 'tap X Y' or 'key NAME')\n"
           "  --record FILE         write the run's presses, frame times and seed to FILE, for --input to replay\n"
           "  --screenshot FILE     write the last drawn frame as PNG\n"
           "  --capture FRAME=FILE  write the frame drawn at that frame number as PNG (repeatable)\n"
           "  --render-all          headless: draw every frame, not only those written out\n"
           "  --size WxH            headless frame size / first window size, in pixels (default 540x960)\n"
           "  --safe-area X,Y,W,H   pretend the screen's safe area is this rectangle (pixels from bottom left, inside "
           "the screen)\n"
           "  --data-dir DIR        keep preferences and screenshots in DIR\n"
           "  --assets DIR          load art and sounds from DIR\n"
           "  --scene-data FILE     load another scene data file\n"
           "  --fullscreen          start in full screen (F11 or Alt+Enter toggles)\n"
           "  --mute                no sound\n"
           "  --verbose             log more to stderr\n"
           "  --help                show this help and exit\n"
           "  --version             show the version and exit\n"
           "\n"
           "In the window: F11 or Alt+Enter toggles full screen, F12 saves a screenshot to the data folder.\n"
           "At the end a one-line summary of key=value pairs is printed on stdout.\n";
}
