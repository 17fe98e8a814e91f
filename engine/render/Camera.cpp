/*
 * Converts between world units, the design area's viewport and frame pixels, and keeps the list
 * from which the main camera is chosen. Viewport conversions use the design area alone, while
 * screen conversions also depend on the frame's size through DesignFit. Both measure from the
 * transform's position and leave renderOffset out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
#include "engine/render/DesignFit.h"
#include "engine/render/Graphics.h"

namespace {
// Enabled cameras in the order they were enabled.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}
const bool camerasReset = StaticState::Register([] { EnabledCameras().clear(); });
}  // namespace

Camera* Camera::main() {
    auto& cameras = EnabledCameras();
    auto tagged = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return c->CompareTag("MainCamera"); });
    if (tagged != cameras.end()) return *tagged;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    // Keeps the remaining cameras in their order, on which main() bases its choice.
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

float Camera::aspect() const {
    Vector2 frame = Graphics::FrameSize();
    return frame.x / frame.y;
}

Vector2 Camera::designHalfExtents() const { return {orthographicSize * designAspect, orthographicSize}; }

// Half the design in gives half the frame out: a 1080 x 2400 frame with half extents 4.5 x 8
// scales by min(240, 300) = 240, giving 4.5 x 10.
Vector2 Camera::frameHalfExtents() const { return DesignFit::Extent(Graphics::FrameSize(), designHalfExtents()); }

// Needs the full design size, since half extents would double the result: on a 1080 x 2400 frame,
// min(1080 / 9, 2400 / 16) = 120.
float Camera::pixelsPerUnit() const { return DesignFit::Scale(Graphics::FrameSize(), designHalfExtents() * 2.0f); }

Rect Camera::FrameWorldRect() const {
    Vector3 centre = transform()->position();
    Vector2 half = frameHalfExtents();
    return {centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2};
}

Rect Camera::DesignWorldRect() const {
    Vector3 centre = transform()->position();
    Vector2 half = designHalfExtents();
    return {centre.x - half.x, centre.y - half.y, half.x * 2, half.y * 2};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 centre = transform()->position();
    Vector2 half = designHalfExtents();
    // Stretches 0..1 to -1..1 of the half extents: at the default size, viewport x 0.75 lies 0.5 *
    // 4.5 = 2.25 units right of the centre.
    return {centre.x + (viewport.x * 2 - 1) * half.x, centre.y + (viewport.y * 2 - 1) * half.y, centre.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 centre = transform()->position();
    Vector2 half = designHalfExtents();
    return {((world.x - centre.x) / half.x + 1) / 2, ((world.y - centre.y) / half.y + 1) / 2, world.z - centre.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 frame = Graphics::FrameSize();
    Vector3 centre = transform()->position();
    float ppu = pixelsPerUnit();
    return {centre.x + (screen.x - frame.x / 2) / ppu, centre.y + (screen.y - frame.y / 2) / ppu, centre.z + screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 frame = Graphics::FrameSize();
    Vector3 centre = transform()->position();
    float ppu = pixelsPerUnit();
    return {frame.x / 2 + (world.x - centre.x) * ppu, frame.y / 2 + (world.y - centre.y) * ppu, world.z - centre.z};
}
