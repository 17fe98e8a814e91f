/*
 * Keeps the list of enabled cameras that Camera::main picks from, and converts between world,
 * viewport and screen coordinates. The screen conversions go through the viewport ones, which rest
 * on the transform's position and halfExtents, so a change to the frame size or orthographicSize
 * takes effect on the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <vector>

#include "engine/core/StaticState.h"
#include "engine/core/Transform.h"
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
    // The search follows enabling order, so of several tagged cameras the one enabled first wins;
    // disabling and enabling a camera again moves it to the back.
    auto tagged = std::find_if(cameras.begin(), cameras.end(), [](Camera* c) { return c->CompareTag("MainCamera"); });
    if (tagged != cameras.end()) return *tagged;
    return cameras.empty() ? nullptr : cameras.front();
}

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

float Camera::aspect() const {
    Vector2 frame = Graphics::FrameSize();
    return frame.x / frame.y;
}

// The frame height covers 2 * orthographicSize units: 1920 pixels at size 8 give 120 pixels per
// unit.
float Camera::pixelsPerUnit() const { return Graphics::FrameSize().y / (2.0f * orthographicSize); }

Vector2 Camera::halfExtents() const { return {orthographicSize * aspect(), orthographicSize}; }

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Vector3 centre = transform()->position();
    Vector2 half = halfExtents();
    // Maps 0..1 to -1..1 around the centre. At size 8 in a 1080x1920 frame the half width is 4.5,
    // so viewport x 0.75 lands 2.25 units right of the centre.
    return {centre.x + (viewport.x * 2 - 1) * half.x, centre.y + (viewport.y * 2 - 1) * half.y, centre.z + viewport.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    Vector3 centre = transform()->position();
    Vector2 half = halfExtents();
    // The exact inverse of ViewportToWorldPoint: 2.25 units right of the centre gives (2.25 / 4.5
    // + 1) / 2 = 0.75. Points outside the view fall outside 0..1 and are not clamped.
    return {((world.x - centre.x) / half.x + 1) / 2, ((world.y - centre.y) / half.y + 1) / 2, world.z - centre.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    Vector2 frame = Graphics::FrameSize();
    return ViewportToWorldPoint({screen.x / frame.x, screen.y / frame.y, screen.z});
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector2 frame = Graphics::FrameSize();
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * frame.x, v.y * frame.y, v.z};
}
