#pragma once
#include <algorithm>

#include "engine/math/Vector2.h"

// How a design of a fixed shape fits a frame of any shape: whole and centred, scaled by the
// shorter fit (by width on a frame taller than the design, by height on a wider one), so the
// frame's longer side shows more around it. Both the world view and the UI canvas fit this way.
struct DesignFit {
    // Frame units per design unit.
    static float Scale(Vector2 frame, Vector2 design) {
        if (design.x <= 0 || design.y <= 0) return 1.0f;
        return std::min(frame.x / design.x, frame.y / design.y);
    }
    // The frame measured in design units: the design, grown along the frame's longer side.
    static Vector2 Extent(Vector2 frame, Vector2 design) {
        const float scale = Scale(frame, design);
        if (scale <= 0) return design;
        return {frame.x / scale, frame.y / scale};
    }
};
