#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Vector2.h"

// The root of a UI tree, on an object made with CreateWith<RectTransform>. Its rectangle is the
// whole canvas: `referenceResolution` wide and as tall as the play area's shape allows (1920 for
// the 9:16 play area), drawn scaled to the frame (scale = frame width / reference width).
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
    // The play area in pixels as the UI module last saw it (the reference size without one).
    static Vector2 FrameSize();

    void OnEnable() override;
    void OnDisable() override;
};
