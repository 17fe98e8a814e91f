// Any press script either parses into presses the input module can replay or throws
// InputScriptError naming the bad line.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/InputScript.h"
#include "engine/platform/InputScriptError.h"

namespace {
// What Parse promises for every press it returns; a press breaking it would misplay a run.
bool IsSound(const InputScript::Press& press) {
    using Press = InputScript::Press;
    if (press.line < 1) return false;
    if (press.trigger == Press::Trigger::Frame && press.frame == 0) return false;
    if (press.trigger == Press::Trigger::Time && !(press.seconds >= 0)) return false;
    if (press.kind == Press::Kind::Tap) {
        return press.viewport.x >= 0 && press.viewport.x <= 1 && press.viewport.y >= 0 && press.viewport.y <= 1;
    }
    return !press.key.empty();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    try {
        const InputScript script = InputScript::Parse(text, "presses.txt");
        for (const InputScript::Press& press : script.Presses()) {
            if (!IsSound(press)) std::abort();
        }
    } catch (const InputScriptError&) {}
    return 0;
}
