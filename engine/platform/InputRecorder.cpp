/*
 * Turns each raw event the watched module takes in into a press of the matching kind, bound to the
 * engine's current frame, and appends it to the script in arrival order. Text stamps the end frame
 * and summary into the settings before writing the script out.
 */
#include "engine/platform/InputRecorder.h"

#include "engine/core/Engine.h"
#include "engine/platform/InputModule.h"

namespace {
using Press = InputScript::Press;

Press::Kind KindOf(InputModule::RawEvent::Kind kind) {
    using Raw = InputModule::RawEvent::Kind;
    switch (kind) {
        case Raw::PointerDown: return Press::Kind::Down;
        case Raw::PointerUp: return Press::Kind::Up;
        case Raw::PointerMove: return Press::Kind::Move;
        case Raw::Wheel: return Press::Kind::Wheel;
        case Raw::KeyDown: return Press::Kind::KeyDown;
        case Raw::KeyUp: return Press::Kind::KeyUp;
    }
    return Press::Kind::Move;
}
}  // namespace

InputRecorder::InputRecorder(InputModule& watched) : input(watched) {
    input.SetObserver([this](const InputModule::RawEvent& event) {
        Press press;
        press.frame = Engine::Current().time.frameCount;
        press.kind = KindOf(event.kind);
        press.viewport = event.viewport;
        press.wheel = event.wheel;
        press.key = event.key;
        script.Add(std::move(press));
    });
}

// The observer captures this and the module holds just one, so the module must outlive the
// recorder and two recorders cannot watch it at once.
InputRecorder::~InputRecorder() { input.SetObserver({}); }

std::string InputRecorder::Text(uint64_t lastFrame, const std::string& summary) {
    script.settings.lastFrame = lastFrame;
    script.settings.summary = summary;
    return "# A recorded run: replay it with --input FILE (headless or in a window).\n" + script.ToText();
}
