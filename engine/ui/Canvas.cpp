/*
 * Derives a canvas's size and scale from the frame the UI module last reported, and keeps the
 * canvas registered there while enabled. With no engine or module, the frame counts as 1080 x 1920
 * and registration is skipped.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/render/DesignFit.h"
#include "engine/ui/UIModule.h"

namespace {
UIModule* Module() { return Engine::Exists() ? Engine::Current().GetModule<UIModule>() : nullptr; }
}  // namespace

Vector2 Canvas::FrameSize() {
    UIModule* module = Module();
    return module ? module->FrameSize() : DefaultSize();
}

float Canvas::scaleFactor() const { return DesignFit::Scale(FrameSize(), referenceResolution); }

Vector2 Canvas::size() const { return DesignFit::Extent(FrameSize(), referenceResolution); }

void Canvas::OnEnable() {
    if (UIModule* module = Module()) module->Register(this);
}

void Canvas::OnDisable() {
    if (UIModule* module = Module()) module->Unregister(this);
}
