#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

// The root of a UI tree, on an object made with CreateWith<RectTransform>. Its rectangle is the
// whole frame: `referenceResolution` kept whole and centred, grown along the frame's longer
// side (1080 x 2400 units on a 1080 x 2400 screen, 3413 x 1920 on a 16:9 one), drawn scaled to
// the frame by the shorter fit.
// Canvases draw after the world, lower sortingOrder first, equal ones in the order enabled.
class Canvas : public Behaviour {
public:
    Vector2 referenceResolution{1080, 1920};
    int sortingOrder = 0;

    Vector2 size() const;
    // Frame pixels per canvas unit.
    float scaleFactor() const;

    // The reference canvas of the game (1080 x 1920).
    static Vector2 DefaultSize() { return {1080, 1920}; }
    // The frame in pixels as the UI module last saw it (the reference size without one).
    static Vector2 FrameSize();

    void OnEnable() override;
    void OnDisable() override;
};
