/*
 * Converts the device's safe area from pixels into the panel's anchor fractions, skipping the work
 * while the area is unchanged.
 */
#include "game/screens/SafeArea.h"

#include "engine/platform/Device.h"

void SafeArea::Refresh() {
    Rect r = GetSafeArea();
    if (r != LastSafeArea) ApplySafeArea(r);
}

Rect SafeArea::GetSafeArea() const { return Device::safeArea(); }

void SafeArea::ApplySafeArea(Rect r) {
    LastSafeArea = r;
    if (!Panel) return;
    float width = static_cast<float>(Device::screenWidth());
    float height = static_cast<float>(Device::screenHeight());
    // On a 1000 by 2000 screen, an area at y 100 with height 1800 gives anchors from 0.05 to 0.95
    // vertically.
    Panel->anchorMin = Vector2{r.x / width, r.y / height};
    Panel->anchorMax = Vector2{(r.x + r.width) / width, (r.y + r.height) / height};
}
