#pragma once
#include <chrono>
#include <cstdint>
#include <string>

#include "engine/platform/InputScript.h"

class InputModule;

// Writes down a run as it is played, as a press script (see InputScript) that replays it: every
// raw event the input module takes in, in its frame (a player's, the built-in player's or a
// script's), each frame's real step and the time spent hidden, and the settings the program
// fills in. Watches the module from its construction to its destruction.
class InputRecorder {
public:
    explicit InputRecorder(InputModule& input);
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    InputScript::Settings& settings() { return script.settings; }
    void FrameStep(uint64_t frame, std::chrono::nanoseconds step) { script.frameSteps[frame] = step.count(); }
    void Pause(uint64_t frame, std::chrono::nanoseconds hidden) { script.pauses[frame] += hidden.count(); }

    // The script of everything so far, ending with `lastFrame` and the run's `summary` line.
    std::string Text(uint64_t lastFrame, const std::string& summary);

private:
    InputModule& input;
    InputScript script;
};
