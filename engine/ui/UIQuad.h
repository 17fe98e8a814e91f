#pragma once
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

class RectTransform;

// The frame-pixel rectangle an element is drawn in, before its turn, with the point (its pivot)
// it turns about. Drawing helpers for graphics.
struct UIQuad {
    Rect destPx;      // y down, scale applied, not turned
    Vector2 pivotPx;  // absolute frame pixels
    float angleClockwise = 0;

    static UIQuad Of(const RectTransform& element);
    // Shrinks the rectangle about its centre to the proportions width : height.
    void FitAspect(float width, float height);
    void Draw(const Texture& texture, Rect sourcePx, Color tint) const;
    void Fill(Color color) const;
};
