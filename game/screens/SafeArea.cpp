/*
 * Refresh and LateUpdate both compare the device's values with those of the last fit and leave the
 * work to ApplySafeArea, which records what it applied.
 */
#include "game/screens/SafeArea.h"

#include "engine/platform/Device.h"

void SafeArea::Refresh() {
    Rect r = GetSafeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

void SafeArea::LateUpdate() {
    // A zero screen size means no panel has been fitted yet, and following the screen starts only
    // after that.
    const bool applied = appliedScreen != Vector2{};
    if (applied && (ScreenSize() != appliedScreen || GetSafeArea() != LastSafeArea)) ApplySafeArea(GetSafeArea());
}

Rect SafeArea::GetSafeArea() const { return Device::safeArea(); }

Vector2 SafeArea::ScreenSize() {
    return {static_cast<float>(Device::screenWidth()), static_cast<float>(Device::screenHeight())};
}

void SafeArea::ApplySafeArea(Rect r) {
    LastSafeArea = r;
    if (!Panel) return;
    appliedScreen = ScreenSize();
    // Anchors are fractions of the screen: on a height of 2000, an area from y 100 with height
    // 1800 gives 0.05 and 0.95.
    Panel->anchorMin = Vector2{r.x / appliedScreen.x, r.y / appliedScreen.y};
    Panel->anchorMax = Vector2{(r.x + r.width) / appliedScreen.x, (r.y + r.height) / appliedScreen.y};
}
