#pragma once
#include <memory>

#include "engine/math/Color.h"
#include "engine/render/Sprite.h"

// Pictures made from other pictures for flashes, glows and crumbs. A silhouette is made once per
// source and kept (across scene loads) while something shows it or it is among the dozen used
// last; its pixels are made when it is first drawn or read, from the source's pixels (which are
// let go afterwards), and its shape is kept, so it never reads the source again.
class SpriteSilhouette {
public:
    // The picture's shape in white with its own alpha, so a renderer's colour tints all of it.
    // With `margin` > 0 the shape is grown by that many pixels on every side with a soft edge
    // (a halo behind the picture); the pivot moves with it, so both line up when drawn at one
    // pose. Null for a null sprite.
    static std::shared_ptr<Sprite> Of(const std::shared_ptr<Sprite>& sprite, int margin = 0);
    // Only the rim that Of(sprite, margin) adds around the shape: an outline `margin` pixels
    // wide, hollow where the picture itself is opaque.
    static std::shared_ptr<Sprite> Outline(const std::shared_ptr<Sprite>& sprite, int margin);
    // The mean colour of the picture's clearly visible pixels (opaque white when it has none).
    static Color AverageColor(const std::shared_ptr<Sprite>& sprite);
};
