#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/platform/InputScriptError.h"
#include "engine/platform/KeyNames.h"
#include "engine/platform/RegularFile.h"

namespace {
using Press = InputScript::Press;

// A bad line; Parse adds the source and the line number.
struct LineError {
    std::string message;
};

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line.substr(0, line.find('#')));
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool ParseNumber(const std::string& text, double& value) {
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return error == std::errc() && stop == end && std::isfinite(value);
}

void ParseWhen(const std::string& word, Press& press) {
    bool seconds = word.size() > 1 && word.back() == 's';
    std::string number = seconds ? word.substr(0, word.size() - 1) : word;
    bool digitsOnly =
        !number.empty() && std::all_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (digitsOnly && !seconds) {
        uint64_t frame = 0;
        auto [stop, error] = std::from_chars(number.data(), number.data() + number.size(), frame);
        if (error != std::errc() || frame == 0) throw LineError{"frame numbers start at 1, got '" + word + "'"};
        press.trigger = Press::Trigger::Frame;
        press.frame = frame;
        return;
    }
    double time = 0;
    if (!ParseNumber(number, time) || time < 0)
        throw LineError{"expected a frame number or a time in seconds (\"1.5s\"), got '" + word + "'"};
    press.trigger = Press::Trigger::Time;
    press.seconds = time;
}

float ParseCoordinate(const std::string& word, const char* axis) {
    double value = 0;
    if (!ParseNumber(word, value) || value < 0 || value > 1)
        throw LineError{std::string("tap ") + axis + " must be a number from 0 to 1, got '" + word + "'"};
    return static_cast<float>(value);
}

std::string KeyName(const std::vector<std::string>& words) {
    std::string name;
    for (size_t i = 2; i < words.size(); ++i) name += (i > 2 ? " " : "") + words[i];
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!KeyNames::IsKnown(name)) throw LineError{"unknown key name '" + name + "'"};
    return name;
}

void ParseAction(const std::vector<std::string>& words, Press& press) {
    const std::string action = words.size() > 1 ? words[1] : "";
    if (action == "tap" && words.size() == 4) {
        press.kind = Press::Kind::Tap;
        press.viewport = {ParseCoordinate(words[2], "X"), ParseCoordinate(words[3], "Y")};
    } else if (action == "key" && words.size() >= 3) {
        press.kind = Press::Kind::Key;
        press.key = KeyName(words);
    } else {
        throw LineError{"expected 'tap X Y' or 'key NAME' after the frame or time"};
    }
}
}  // namespace

InputScript InputScript::Parse(const std::string& text, const std::string& sourceName) {
    InputScript script;
    std::istringstream in(text);
    int lineNumber = 0;
    for (std::string line; std::getline(in, line);) {
        ++lineNumber;
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        Press press;
        press.line = lineNumber;
        try {
            ParseWhen(words[0], press);
            ParseAction(words, press);
        } catch (const LineError& e) {
            throw InputScriptError(sourceName + ":" + std::to_string(lineNumber) + ": " + e.message);
        }
        script.presses.push_back(std::move(press));
    }
    return script;
}

InputScript InputScript::Load(const std::filesystem::path& file) {
    std::string problem;
    const auto text = RegularFile::Read(file, problem);
    if (!text) throw InputScriptError("press script " + file.string() + " " + problem);
    return Parse(*text, file.string());
}
