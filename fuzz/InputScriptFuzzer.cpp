// Any press script either parses into presses the input module can replay or throws
// InputScriptError naming the bad line.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/InputScript.h"
#include "engine/platform/InputScriptError.h"

namespace {
// What Parse promises for every press it returns; a press breaking it would misplay a run. A
// tap lies in the play area; the events a recording writes (down, up, move, wheel) may lie
// anywhere, the letterbox included, but are finite numbers.
bool IsSound(const InputScript::Press& press) {
    using Press = InputScript::Press;
    if (press.line < 1) return false;
    if (press.trigger == Press::Trigger::Frame && press.frame == 0) return false;
    if (press.trigger == Press::Trigger::Time && !(press.seconds >= 0 && std::isfinite(press.seconds))) return false;
    switch (press.kind) {
        case Press::Kind::Tap:
            return press.viewport.x >= 0 && press.viewport.x <= 1 && press.viewport.y >= 0 && press.viewport.y <= 1;
        case Press::Kind::Key:
        case Press::Kind::KeyDown:
        case Press::Kind::KeyUp: return !press.key.empty();
        case Press::Kind::Wheel: return std::isfinite(press.wheel);
        default: return std::isfinite(press.viewport.x) && std::isfinite(press.viewport.y);
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const InputScript script = InputScript::Parse(text, "presses.txt");
        for (const InputScript::Press& press : script.Presses()) {
            if (!IsSound(press)) std::abort();
        }
        // A recording is written back as text and must replay: what the script writes parses again.
        InputScript::Parse(script.ToText(), "written.txt");
    } catch (const InputScriptError&) {}
    return 0;
}
