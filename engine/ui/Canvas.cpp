/*
 * Registers the canvas with the UI module while enabled, and derives its size and scale from the
 * module's frame.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/ui/UIModule.h"

namespace {
// Null when no engine exists, which the callers check.
UIModule* Module() { return Engine::Exists() ? Engine::Current().GetModule<UIModule>() : nullptr; }
}  // namespace

Vector2 Canvas::FrameSize() {
    UIModule* module = Module();
    return module ? module->FrameSize() : DefaultSize();
}

float Canvas::scaleFactor() const {
    Vector2 frame = FrameSize();
    return referenceResolution.x > 0 ? frame.x / referenceResolution.x : 1.0f;
}

Vector2 Canvas::size() const {
    Vector2 frame = FrameSize();
    if (frame.x <= 0) return referenceResolution;
    // Follows the frame's shape: 540 x 1200 gives 1080 x 2400.
    return {referenceResolution.x, referenceResolution.x * frame.y / frame.x};
}

void Canvas::OnEnable() {
    if (UIModule* module = Module()) module->Register(this);
}

void Canvas::OnDisable() {
    if (UIModule* module = Module()) module->Unregister(this);
}
