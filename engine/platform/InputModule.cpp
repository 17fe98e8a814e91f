/*
 * Collects raw pointer, wheel and key events in a queue and turns them into per-frame state when
 * SampleInput runs. The queuing methods change no state that the queries read; SampleInput first
 * moves the old state into the new frame, then adds due scripted presses and applies the queue in
 * order. Scripted presses use the same queuing methods as real input, so the observer and the
 * state treat both alike. The primary-button queries combine the pointer with the pointer keys at
 * the moment they are asked.
 */
#include "engine/platform/InputModule.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/platform/KeyNames.h"

InputModule::InputModule(Vector2 playAreaPixels) : playArea(playAreaPixels) {}

void InputModule::SetPlayAreaPixels(Vector2 size) { playArea = size; }

void InputModule::PointerDown(Vector2 viewport, bool fromTouchEmulation) {
    if (!fromTouchEmulation) queue.push_back({RawEvent::Kind::PointerDown, viewport});
}

void InputModule::PointerUp(Vector2 viewport, bool fromTouchEmulation) {
    if (!fromTouchEmulation) queue.push_back({RawEvent::Kind::PointerUp, viewport});
}

void InputModule::PointerMove(Vector2 viewport, bool fromTouchEmulation) {
    if (!fromTouchEmulation) queue.push_back({RawEvent::Kind::PointerMove, viewport});
}

void InputModule::TouchDown(Vector2 viewport, int64_t finger) {
    // With finger 5 down, finger 7 queues nothing here, and its later move and lift fail the
    // comparison with 5.
    if (primaryFinger) return;
    primaryFinger = finger;
    PointerDown(viewport);
}

void InputModule::TouchUp(Vector2 viewport, int64_t finger) {
    // An empty primaryFinger equals no id, so a lift without an accepted touch is dropped as well.
    if (primaryFinger != finger) return;
    primaryFinger.reset();
    PointerUp(viewport);
}

void InputModule::TouchMove(Vector2 viewport, int64_t finger) {
    if (primaryFinger == finger) PointerMove(viewport);
}

void InputModule::Wheel(float delta) { queue.push_back({RawEvent::Kind::Wheel, {}, delta}); }

void InputModule::KeyDown(const std::string& key) {
    // Lower-casing here and in FindKey gives each key a single map entry, whatever the spelling.
    if (!key.empty()) queue.push_back({RawEvent::Kind::KeyDown, {}, 0, KeyNames::LowerCase(key)});
}

void InputModule::KeyUp(const std::string& key) {
    if (!key.empty()) queue.push_back({RawEvent::Kind::KeyUp, {}, 0, KeyNames::LowerCase(key)});
}

void InputModule::SetPointerKeys(std::vector<std::string> keyNames) {
    pointerKeys.clear();
    for (auto& key : keyNames) pointerKeys.push_back(KeyNames::LowerCase(std::move(key)));
}

void InputModule::SetScript(InputScript script) {
    framePresses.clear();
    timePresses.clear();
    for (const auto& press : script.Presses())
        (press.trigger == InputScript::Press::Trigger::Frame ? framePresses : timePresses).push_back(press);
    // The sort must be stable: a down and an up recorded in the same frame have to keep their
    // order.
    std::stable_sort(framePresses.begin(), framePresses.end(),
                     [](const auto& a, const auto& b) { return a.frame < b.frame; });
    std::stable_sort(timePresses.begin(), timePresses.end(),
                     [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    // Both cursors restart, so presses whose frame or time has already passed are all queued at
    // the next sample.
    nextFramePress = 0;
    nextTimePress = 0;
}

void InputModule::SampleInput() {
    // This comes before the new events, so that a held-back release position cannot overwrite a
    // later move of this frame.
    if (pointer.BeginFrame() && releasePosition) pointerViewport = *releasePosition;
    releasePosition.reset();
    for (auto& [name, state] : keys) state.BeginFrame();
    scrollDelta = 0;

    // Scripted presses line up behind the raw events already waiting.
    QueueScriptedPresses();
    for (const auto& event : queue) {
        // The observer must not queue events itself: growing the vector would invalidate this
        // loop's iterators.
        if (observe) observe(event);
        Apply(event);
    }
    queue.clear();
    ForgetIdleKeys();
}

void InputModule::QueueScriptedPresses() {
    // An engine must be current even when no script is set, as the clock is fetched before either
    // list is looked at.
    const TimeState& clock = Engine::Current().time;
    // The comparison catches up on skipped frames: with presses at frames 3, 3 and 5, a sample at
    // frame 4 queues the first two and stops at 5.
    while (nextFramePress < framePresses.size() && framePresses[nextFramePress].frame <= clock.frameCount)
        QueuePress(framePresses[nextFramePress++]);
    while (nextTimePress < timePresses.size() && timePresses[nextTimePress].seconds <= clock.time)
        QueuePress(timePresses[nextTimePress++]);
}

// A tap's down and up are queued together: the up is held back to the next frame, so a scripted
// tap is seen by whatever acts on the release (buttons) as well as on the press. A recording's
// events go in as they came.
void InputModule::QueuePress(const InputScript::Press& press) {
    using Kind = InputScript::Press::Kind;
    switch (press.kind) {
        case Kind::Tap:
            PointerDown(press.viewport);
            PointerUp(press.viewport);
            break;
        case Kind::Key:
            KeyDown(press.key);
            KeyUp(press.key);
            break;
        case Kind::Down: PointerDown(press.viewport); break;
        case Kind::Up: PointerUp(press.viewport); break;
        case Kind::Move: PointerMove(press.viewport); break;
        case Kind::Wheel: Wheel(press.wheel); break;
        case Kind::KeyDown: KeyDown(press.key); break;
        case Kind::KeyUp: KeyUp(press.key); break;
    }
}

void InputModule::Apply(const RawEvent& event) {
    switch (event.kind) {
        case RawEvent::Kind::PointerDown:
            // A Down() that is not accepted leaves the position alone; an accepted one also
            // cancels the position of a release still held back.
            if (pointer.Down()) {
                pointerViewport = event.viewport;
                releasePosition.reset();
            }
            break;
        case RawEvent::Kind::PointerUp:
            // If Up() returns false while the pointer is held, the position is parked: down at 0.2
            // and up at 0.8 in one frame keep the pointer at 0.2 until the next frame.
            if (pointer.Up()) pointerViewport = event.viewport;
            else if (pointer.held()) releasePosition = event.viewport;
            break;
        case RawEvent::Kind::PointerMove: pointerViewport = event.viewport; break;
        case RawEvent::Kind::Wheel: scrollDelta += event.wheel; break;
        case RawEvent::Kind::KeyDown: keys[event.key].Down(); break;
        case RawEvent::Kind::KeyUp: {
            // A lookup with find rather than [] keeps the release of an unknown key from creating
            // an entry.
            auto it = keys.find(event.key);
            if (it != keys.end()) it->second.Up();
            break;
        }
    }
}

void InputModule::ForgetIdleKeys() {
    // Keeps the map from growing with every key pressed; a missing entry reads as not pressed.
    std::erase_if(keys, [](const auto& entry) { return entry.second.idle(); });
}

Vector2 InputModule::PointerPixels() const { return {pointerViewport.x * playArea.x, pointerViewport.y * playArea.y}; }

const PressState* InputModule::FindKey(const std::string& key) const {
    auto it = keys.find(KeyNames::LowerCase(key));
    return it == keys.end() ? nullptr : &it->second;
}

// Takes the PressState query as a member pointer, so that one search serves both went-down and
// held.
bool InputModule::AnyPointerKey(bool (PressState::*flag)() const) const {
    return std::any_of(pointerKeys.begin(), pointerKeys.end(), [&](const std::string& key) {
        const PressState* state = FindKey(key);
        return state && (state->*flag)();
    });
}

bool InputModule::PrimaryWentDown() const { return PointerWentDown() || AnyPointerKey(&PressState::wentDown); }

bool InputModule::PrimaryHeld() const { return PointerHeld() || AnyPointerKey(&PressState::held); }

// A source let go while another still holds the button (a key while the mouse stays down) is
// no release; a source let go and pressed again keeps the pointer's own report.
bool InputModule::PrimaryWentUp() const {
    // Sources are told apart by address, which works because a map entry stays in place between
    // lookups. With "space" and "return" as pointer keys, letting go of "space" while "return" is
    // held reports no release.
    auto heldBesides = [this](const PressState* source) {
        if (source != &pointer && pointer.held()) return true;
        return std::any_of(pointerKeys.begin(), pointerKeys.end(), [&](const std::string& key) {
            const PressState* state = FindKey(key);
            return state && state != source && state->held();
        });
    };
    if (pointer.wentUp() && !heldBesides(&pointer)) return true;
    return std::any_of(pointerKeys.begin(), pointerKeys.end(), [&](const std::string& key) {
        const PressState* state = FindKey(key);
        return state && state->wentUp() && !heldBesides(state);
    });
}

bool InputModule::KeyWentDown(const std::string& key) const {
    const PressState* state = FindKey(key);
    return state && state->wentDown();
}

bool InputModule::KeyHeld(const std::string& key) const {
    const PressState* state = FindKey(key);
    return state && state->held();
}

bool InputModule::KeyWentUp(const std::string& key) const {
    const PressState* state = FindKey(key);
    return state && state->wentUp();
}
