/*
 * Reads press scripts from text and writes them back. Parse hands each line to ParseLine, which
 * goes by the first word: a setting's name leads to that setting's parser, anything else is read
 * as a frame or time, followed by a dt, a pause or an action. The helpers throw LineError on bad
 * input, and Parse rethrows it with the source and line number. ParseTotals carries the recorded
 * time from line to line within one parse. ToText writes the settings first and then the input, in
 * number formats that read back to the same values.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <type_traits>

#include "engine/core/VisibleText.h"
#include "engine/platform/InputScriptError.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/RegularFile.h"

#include <nlohmann/json.hpp>

namespace {
using Press = InputScript::Press;

// A bad line; Parse adds the source and the line number.
struct LineError {
    std::string message;
};

// The limits a replay's clocks need. UTC at the start is read as a nanosecond system clock,
// which ends in 2262: a start by 2200 and at most 50 years of recorded frame steps and hidden
// time keep every clock the run reads inside it.
constexpr int64_t kLatestUtcStart = 7'258'118'400'000'000'000LL;  // 2200-01-01T00:00:00Z
// 50 years of 366 days are about 1.58e18 ns. Added to the latest start, 7.26e18, that makes
// 8.84e18, below the int64_t maximum of about 9.22e18.
constexpr int64_t kMostRecordedTime = 50LL * 366 * 24 * 3600 * 1'000'000'000LL;
// Recorded positions lie over the frame or beyond it, in frame units: far inside
// what a float converts to screen pixels without overflowing.
constexpr float kFarthestPosition = 10000.0f;

// What the lines read so far add up to.
struct ParseTotals {
    int64_t recordedTime = 0;  // frame steps and hidden time, nanoseconds
};

// A word of the line as a message quotes it.
std::string Quoted(const std::string& word) { return "'" + VisibleText::Excerpt(word) + "'"; }

std::vector<std::string> Words(const std::string& line) {
    // Without a '#', find gives npos and substr takes the whole line. The cut also falls inside a
    // word: "key o#x" reads as "key o".
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// strtod / strtof, as the browser build's C++ library has no floating-point from_chars; the
// checks keep what from_chars refused refused (a leading blank or plus, hexadecimal). Both
// round-trip the shortest text of a value exactly.
std::string FormatLimit(float limit) { return std::to_string(static_cast<int>(limit)); }

// The value may be written even when the result is false, so callers test the result first.
template <class Real>
bool ParseNumber(const std::string& text, Real& value) {
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front())) ||
        text.find_first_of("xX") != std::string::npos)
        return false;
    char* stop = nullptr;
    // strtod sets errno on a range error but does not clear it on success, so an old error would
    // refuse a good number.
    errno = 0;
    if constexpr (std::is_same_v<Real, float>) value = std::strtof(text.c_str(), &stop);
    else value = std::strtod(text.c_str(), &stop);
    // The stop check refuses trailing text ("1.5x"), and isfinite refuses "inf" and "nan", which
    // strtod itself accepts.
    return errno == 0 && stop == text.c_str() + text.size() && std::isfinite(value);
}

// The word's shape decides: digits alone are a frame, anything else must be a number of seconds.
// "120" is frame 120, "120s" is 120 seconds, "3.0" is 3 seconds and "1e3" is 1000 seconds. A lone
// "s" keeps its letter and is refused as a number.
void ParseWhen(const std::string& word, Press& press) {
    bool seconds = word.size() > 1 && word.back() == 's';
    std::string number = seconds ? word.substr(0, word.size() - 1) : word;
    bool digitsOnly =
        !number.empty() && std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digitsOnly && !seconds) {
        uint64_t frame = 0;
        auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
        // from_chars leaves frame at 0 when the number overflows, so this test comes before the
        // one for zero; otherwise a huge number would be reported as frame 0.
        if (error == std::errc::result_out_of_range || frame > InputScript::maxFrame)
            throw LineError{"frame number " + Quoted(word) + " is too large: frame numbers go up to " +
                            std::to_string(InputScript::maxFrame)};
        if (frame == 0) throw LineError{"frame numbers start at 1, got " + Quoted(word)};
        press.trigger = Press::Trigger::Frame;
        press.frame = frame;
        return;
    }
    double time = 0;
    if (!ParseNumber(number, time) || time < 0)
        throw LineError{"expected a frame number or a time in seconds (\"1.5s\"), got " + Quoted(word)};
    press.trigger = Press::Trigger::Time;
    press.seconds = time;
}

float ParseCoordinate(const std::string& word, const char* axis) {
    // Read as a double so that the range check sees the number as written: 1.00000001 is refused,
    // though as a float it would round to 1.
    double value = 0;
    if (!ParseNumber(word, value) || value < 0 || value > 1)
        throw LineError{std::string("tap ") + axis + " must be a number from 0 to 1, got " + Quoted(word)};
    return static_cast<float>(value);
}

// Recorded positions and wheel turns are floats written to round-trip exactly.
float ParseFloat(const std::string& word, const std::string& what) {
    float value = 0;
    if (!ParseNumber(word, value) || std::fabs(value) > kFarthestPosition)
        throw LineError{what + " must be a number from -" + FormatLimit(kFarthestPosition) + " to " +
                        FormatLimit(kFarthestPosition) + ", got " + Quoted(word)};
    return value;
}

template <class Whole>
Whole ParseWhole(const std::string& word, const std::string& what, Whole minimum, Whole maximum) {
    Whole value{};
    const char* end = word.data() + word.size();
    auto [stop, error] = std::from_chars(word.data(), end, value);
    // from_chars stops quietly at the first character that does not fit, so "12x" is caught by the
    // stop check. For an unsigned type a minus sign is already an error, so "-1" cannot wrap to a
    // large seed.
    if (error != std::errc() || stop != end || value < minimum || value > maximum)
        throw LineError{what + " must be a whole number from " + std::to_string(minimum) + " to " +
                        std::to_string(maximum) + ", got " + Quoted(word)};
    return value;
}

// True for empty text as well; a caller that needs at least one digit checks for that itself.
bool AllDigits(const std::string& text) {
    return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// "0.016683421": seconds to the nanosecond, read without going through a binary fraction.
int64_t ParseNanoseconds(const std::string& word, const std::string& what) {
    const size_t point = word.find('.');
    const std::string whole = word.substr(0, point);
    const std::string fraction = point == std::string::npos ? "" : word.substr(point + 1);
    // Both sides of the point need digits, so ".5" and "5." are refused. Nine digits a side keep
    // stoll from throwing and the result under 1e18, well inside int64_t.
    if (whole.empty() || whole.size() > 9 || fraction.size() > 9 || !AllDigits(whole) || !AllDigits(fraction) ||
        (point != std::string::npos && fraction.empty()))
        throw LineError{what + " must be seconds with at most 9 decimals, got " + Quoted(word)};
    // Zeros on the right turn the decimals into nanoseconds: in "2.5" the fraction "5" becomes
    // "500000000", and the whole word 2,500,000,000.
    const int64_t nanoseconds = fraction.empty() ? 0 : std::stoll(fraction + std::string(9 - fraction.size(), '0'));
    return std::stoll(whole) * 1'000'000'000LL + nanoseconds;
}

// Expects zero or more. Zeros on the left restore the decimal places: 16,683,421 ns has an
// eight-digit fraction, so it is written "0.016683421". ParseNanoseconds reads that back to the
// same count.
std::string FormatNanoseconds(int64_t nanoseconds) {
    const std::string fraction = std::to_string(nanoseconds % 1'000'000'000LL);
    return std::to_string(nanoseconds / 1'000'000'000LL) + "." + std::string(9 - fraction.size(), '0') + fraction;
}

std::string FormatFloat(float value) {
    char text[32];
    // Nine significant digits identify every float, so reading the text back gives the same value.
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string KeyName(const std::vector<std::string>& words) {
    std::string name;
    // Words 0 and 1 are the time and the action. The rest is joined again because a name can hold
    // a space: "5 key PAD   A" gives "pad a".
    for (size_t i = 2; i < words.size(); ++i) name += (i > 2 ? " " : "") + words[i];
    name = KeyNames::LowerCase(std::move(name));
    if (!KeyNames::IsKnown(name)) throw LineError{"unknown key name " + Quoted(name)};
    return name;
}

// Tap and key must stay the first two entries, as ParseRecordedEvent skips them by position.
// LineOf takes its action words from here too, so a new kind needs an entry to be written in a
// form that can be read.
const std::pair<Press::Kind, const char*> actionNames[] = {
    {Press::Kind::Tap, "tap"},         {Press::Kind::Key, "key"},     {Press::Kind::Down, "down"},
    {Press::Kind::Up, "up"},           {Press::Kind::Move, "move"},   {Press::Kind::Wheel, "wheel"},
    {Press::Kind::KeyDown, "keydown"}, {Press::Kind::KeyUp, "keyup"},
};

const char* NameOf(Press::Kind kind) {
    for (const auto& [k, name] : actionNames)
        if (k == kind) return name;
    return "";
}

// The input events of a recording: any position (a drag may leave the window).
bool ParseRecordedEvent(const std::vector<std::string>& words, Press& press) {
    const std::string action = words.size() > 1 ? words[1] : "";
    // A tap or key with the wrong number of words also gets here from ParseAction. Skipping those
    // two entries makes "5 tap 0.5" return false, so the caller's message is used instead of a
    // "tap" being read as a recorded event.
    auto kind = std::find_if(std::begin(actionNames) + 2, std::end(actionNames),
                             [&](const auto& entry) { return action == entry.second; });
    // False means the action is unknown and press is unchanged; a known action with bad arguments
    // throws instead.
    if (kind == std::end(actionNames)) return false;
    press.kind = kind->first;
    if (press.kind == Press::Kind::KeyDown || press.kind == Press::Kind::KeyUp) {
        if (words.size() < 3) throw LineError{"expected '" + action + " NAME'"};
        press.key = KeyName(words);
    } else if (press.kind == Press::Kind::Wheel) {
        if (words.size() != 3) throw LineError{"expected 'wheel D'"};
        press.wheel = ParseFloat(words[2], "the wheel turn");
    } else {
        if (words.size() != 4) throw LineError{"expected '" + action + " X Y'"};
        // Braces evaluate left to right, so when both numbers are bad the message is about X.
        press.viewport = {ParseFloat(words[2], action + " X"), ParseFloat(words[3], action + " Y")};
    }
    return true;
}

void ParseAction(const std::vector<std::string>& words, Press& press) {
    const std::string action = words.size() > 1 ? words[1] : "";
    if (action == "tap" && words.size() == 4) {
        press.kind = Press::Kind::Tap;
        press.viewport = {ParseCoordinate(words[2], "X"), ParseCoordinate(words[3], "Y")};
    } else if (action == "key" && words.size() >= 3) {
        press.kind = Press::Kind::Key;
        press.key = KeyName(words);
    } else if (!ParseRecordedEvent(words, press)) {
        throw LineError{"expected 'tap X Y' or 'key NAME' after the frame or time"};
    }
}

// "17 dt 0.016683421", "17 pause 2.5": true when the line is one of these.
bool ParseFrameTime(const std::vector<std::string>& words, const Press& when, InputScript& script,
                    ParseTotals& totals) {
    // Any other action returns false before the script is touched, which leaves the line to
    // ParseAction.
    const std::string action = words.size() > 1 ? words[1] : "";
    if (action != "dt" && action != "pause") return false;
    if (when.trigger != Press::Trigger::Frame) throw LineError{"'" + action + "' needs a frame number"};
    if (words.size() != 3) throw LineError{"expected '" + action + " SECONDS'"};
    auto& times = action == "dt" ? script.frameSteps : script.pauses;
    const int64_t nanoseconds = ParseNanoseconds(words[2], action);
    // Comparing with the time still left keeps the running total from ever passing the limit.
    // Steps and pauses draw on the same total.
    if (nanoseconds > kMostRecordedTime - totals.recordedTime)
        throw LineError{"the recorded frame steps and hidden time add up to more than 50 years here"};
    totals.recordedTime += nanoseconds;
    // emplace does not replace an existing entry, so a repeat is detected here. Steps and pauses
    // are separate maps: one frame may have one of each.
    if (!times.emplace(when.frame, nanoseconds).second)
        throw LineError{"frame " + std::to_string(when.frame) + " has a second '" + action + "'"};
    return true;
}

const std::pair<NetworkReachability, const char*> networkNames[] = {
    {NetworkReachability::NotReachable, "none"},
    {NetworkReachability::ReachableViaCarrierDataNetwork, "carrier"},
    {NetworkReachability::ReachableViaLocalAreaNetwork, "lan"},
};

template <class Value>
void SetOnce(std::optional<Value>& setting, Value value, const std::string& name) {
    // Callers parse the value before calling, so a second "seed x" is reported as a bad number,
    // not as a repeat.
    if (setting) throw LineError{"'" + name + "' is set twice"};
    setting = std::move(value);
}

// What follows the setting's name on its line, without the blanks around it.
std::string RestOfLine(const std::string& line, const std::string& name) {
    std::string rest = line.substr(line.find(name) + name.size());
    rest.erase(0, rest.find_first_not_of(" \t"));
    // The '\r' goes because getline keeps it from lines that end in CR LF. If nothing is left,
    // npos + 1 wraps to 0 and the erase leaves the text empty.
    rest.erase(rest.find_last_not_of(" \t\r") + 1);
    return rest;
}

// JSON that is well formed but holds a number no double can hold ("1e999") is refused as such.
void ParsePreferences(const std::string& line, InputScript::Settings& settings) {
    std::string json = RestOfLine(line, "prefs");
    nlohmann::json parsed;
    // out_of_range derives from json::exception, so its handler must come first or it would never
    // run.
    try {
        parsed = nlohmann::json::parse(json);
    } catch (const nlohmann::json::out_of_range&) {
        throw LineError{"prefs holds a number out of range (beyond about 1.8e308)"};
    } catch (const nlohmann::json::exception&) {
        throw LineError{"prefs must be a JSON object on one line"};
    }
    if (!parsed.is_object()) throw LineError{"prefs must be a JSON object on one line"};
    // The text is stored as written, not as the parser would print it, so ToText gives back the
    // same JSON.
    SetOnce(settings.preferences, json, "prefs");
}

// "summary stages=3 frames=900": key=value pairs, as the program printed them.
void ParseSummary(const std::vector<std::string>& words, InputScript::Settings& settings) {
    if (words.size() < 2) throw LineError{"expected 'summary KEY=VALUE...'"};
    std::string summary;
    for (size_t i = 1; i < words.size(); ++i) {
        // Only the first '=' counts: "a=b=c" is key "a" with value "b=c", while "=3", "stages" and
        // "stages=" are refused.
        const size_t equals = words[i].find('=');
        if (equals == 0 || equals == std::string::npos || equals + 1 == words[i].size())
            throw LineError{"summary pairs are KEY=VALUE, got " + Quoted(words[i])};
        summary += (i > 1 ? " " : "") + words[i];
    }
    SetOnce(settings.summary, summary, "summary");
}

// The names here must match the branches of ParseSetting, whose last branch takes whatever remains
// as "end": a name added only here would set the last frame. prefs and summary are handled before
// this test, as they take more than one word.
bool IsSetting(const std::string& word) {
    for (const char* name : {"seed", "clock", "utc", "utc-offset", "network", "end"})
        if (word == name) return true;
    return false;
}

void ParseNetwork(const std::string& value, InputScript::Settings& settings) {
    auto it = std::find_if(std::begin(networkNames), std::end(networkNames),
                           [&](const auto& entry) { return value == entry.second; });
    if (it == std::end(networkNames)) throw LineError{"network is none, carrier or lan, got " + Quoted(value)};
    SetOnce(settings.network, it->first, "network");
}

void ParseSetting(const std::vector<std::string>& words, InputScript::Settings& settings) {
    const std::string& name = words[0];
    if (words.size() != 2) throw LineError{"expected '" + name + " VALUE'"};
    const std::string& value = words[1];
    if (name == "seed") {
        SetOnce(settings.seed, ParseWhole<uint32_t>(value, name, 0, UINT32_MAX), name);
    } else if (name == "clock") {
        if (value != "fixed" && value != "recorded")
            throw LineError{"clock is 'fixed' or 'recorded', got " + Quoted(value)};
        SetOnce(settings.clock, value == "fixed" ? InputScript::Clock::Fixed : InputScript::Clock::Recorded, name);
    } else if (name == "utc") {
        SetOnce(settings.utcNanoseconds, ParseWhole<int64_t>(value, name, 0, kLatestUtcStart), name);
    } else if (name == "utc-offset") {
        // The offset may be up to one day, 86400 seconds, either way.
        SetOnce(settings.utcOffsetSeconds, ParseWhole<int32_t>(value, name, -86400, 86400), name);
    } else if (name == "network") {
        ParseNetwork(value, settings);
    } else {
        SetOnce(settings.lastFrame, ParseWhole<uint64_t>(value, name, 1, InputScript::maxFrame), name);
    }
}

void ParseLine(const std::string& line, int lineNumber, InputScript& script, ParseTotals& totals) {
    std::string first;
    std::istringstream(line) >> first;
    if (first == "prefs") return ParsePreferences(line, script.settings);  // its JSON may hold a '#'
    std::vector<std::string> words = Words(line);
    // Blank lines and lines with only a comment end here, so words[0] exists below.
    if (words.empty()) return;
    if (words[0] == "summary") return ParseSummary(words, script.settings);
    if (IsSetting(words[0])) return ParseSetting(words, script.settings);
    Press press;
    press.line = lineNumber;
    // The trigger has to be filled in first: ParseFrameTime checks it and uses the frame as its
    // key. A dt or pause line goes into the script's maps and adds no press.
    ParseWhen(words[0], press);
    if (ParseFrameTime(words, press, script, totals)) return;
    ParseAction(words, press);
    script.Add(std::move(press));
}

std::string LineOf(const Press& press) {
    char when[48];
    // Seventeen significant digits bring a double back exactly. The trailing "s" is needed too: 3
    // seconds prints as "3", which ParseWhen would take for frame 3.
    if (press.trigger == Press::Trigger::Frame)
        std::snprintf(when, sizeof when, "%llu", static_cast<unsigned long long>(press.frame));
    else std::snprintf(when, sizeof when, "%.17gs", press.seconds);
    std::string line = std::string(when) + " " + NameOf(press.kind);
    switch (press.kind) {
        case Press::Kind::Key:
        case Press::Kind::KeyDown:
        case Press::Kind::KeyUp: return line + " " + press.key;
        case Press::Kind::Wheel: return line + " " + FormatFloat(press.wheel);
        default: return line + " " + FormatFloat(press.viewport.x) + " " + FormatFloat(press.viewport.y);
    }
}

std::string SettingsText(const InputScript::Settings& s) {
    std::string text;
    auto add = [&text](const std::string& line) { text += line + "\n"; };
    if (s.seed) add("seed " + std::to_string(*s.seed));
    if (s.clock) add(std::string("clock ") + (*s.clock == InputScript::Clock::Fixed ? "fixed" : "recorded"));
    if (s.utcNanoseconds) add("utc " + std::to_string(*s.utcNanoseconds));
    if (s.utcOffsetSeconds) add("utc-offset " + std::to_string(*s.utcOffsetSeconds));
    // An unset network equals none of the values, so no line is written for it.
    for (const auto& [value, name] : networkNames)
        if (s.network == value) add(std::string("network ") + name);
    // The preferences and the summary are written as they are, so each must be free of line breaks
    // or the rest would be read as another line.
    if (s.preferences) add("prefs " + *s.preferences);
    if (s.lastFrame) add("end " + std::to_string(*s.lastFrame));
    if (s.summary) add("summary " + *s.summary);
    return text;
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    ParseTotals totals;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        // The first bad line ends the parse with an exception, so a caller never gets a partly
        // filled script.
        try {
            ParseLine(line, lineNumber, script, totals);
        } catch (const LineError& e) {
            throw InputScriptError(sourceName + ":" + std::to_string(lineNumber) + ": " + e.message);
        }
    }
    return script;
}

// Frame by frame: time hidden, the step, then the frame's input in its order; timed presses last.
std::string InputScript::ToText() const {
    std::string text = SettingsText(settings);
    std::map<uint64_t, std::vector<const Press*>> byFrame;
    // Indexing alone creates an empty entry, so a frame that has a step or a pause but no input
    // still gets its lines.
    for (const auto& entry : frameSteps) byFrame[entry.first];
    for (const auto& entry : pauses) byFrame[entry.first];
    // The pointers refer to the script's own presses, which stay put during this const call.
    // Pushing them in list order keeps a down before its up within a frame, and the map puts the
    // frames in rising order.
    for (const Press& press : presses)
        if (press.trigger == Press::Trigger::Frame) byFrame[press.frame].push_back(&press);
    for (const auto& [frame, frameInput] : byFrame) {
        const std::string number = std::to_string(frame);
        if (auto pause = pauses.find(frame); pause != pauses.end())
            text += number + " pause " + FormatNanoseconds(pause->second) + "\n";
        if (auto step = frameSteps.find(frame); step != frameSteps.end())
            text += number + " dt " + FormatNanoseconds(step->second) + "\n";
        for (const Press* press : frameInput) text += LineOf(*press) + "\n";
    }
    for (const Press& press : presses)
        if (press.trigger == Press::Trigger::Time) text += LineOf(press) + "\n";
    return text;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string problem;
    const auto text = RegularFile::Read(file, problem);
    // Read leaves its reason in problem, which completes the sentence after the file's name. Bad
    // lines found later are reported under the same path.
    if (!text) throw InputScriptError("press script " + file.string() + " " + problem);
    return Parse(*text, file.string());
}
