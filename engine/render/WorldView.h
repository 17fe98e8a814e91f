#pragma once
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// How world units map to frame pixels for this frame (from the main camera).
struct WorldView {
    Vector2 cameraCentre;         // world point at the middle of the frame
    Vector2 frameSize;            // pixels
    float pixelsPerUnit = 60.0f;  // the camera's: its design area fitted to the frame

    // Frame pixel (origin top-left, y down) of a world point.
    Vector2 ToFrame(Vector3 world) const {
        return {frameSize.x * 0.5f + (world.x - cameraCentre.x) * pixelsPerUnit,
                frameSize.y * 0.5f - (world.y - cameraCentre.y) * pixelsPerUnit};
    }
};
