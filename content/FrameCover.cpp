/*
 * Recomputes the picture's position and scale every late update by dividing the camera's frame,
 * widened by margin, by the sprite's natural size.
 */
#include "content/FrameCover.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

void FrameCover::LateUpdate() {
    const Camera* camera = Camera::main();
    const auto* picture = GetComponent<SpriteRenderer>();
    if (!camera || !picture || !picture->sprite) return;
    const Vector2 natural = picture->sprite->worldSize();
    if (natural.x <= 0 || natural.y <= 0) return;
    const Rect frame = camera->FrameWorldRect();
    const float left = frame.xMin() - margin, right = frame.xMax() + margin;
    const float bottom = frame.yMin() - margin, top = frame.yMax() + margin;
    const float z = transform()->position().z;
    if (fit == Fit::Cover) {
        // The larger ratio wins: an area of 6 by 11 over a picture of 4 by 5 gives 1.5 and 2.2, so
        // 2.2 fills the height and the width overhangs.
        const float scale = std::max((right - left) / natural.x, (top - bottom) / natural.y);
        transform()->SetPosition({frame.center().x, frame.center().y, z});
        transform()->SetLocalScale({scale, scale, 1});
        return;
    }
    const float edge = camera->DesignWorldRect().yMin() + groundTop;
    // The picture is centred on the band between the ground's edge and the widened bottom, and
    // each axis is scaled separately to fill it.
    transform()->SetPosition({frame.center().x, (edge + bottom) / 2, z});
    transform()->SetLocalScale({(right - left) / natural.x, (edge - bottom) / natural.y, 1});
}
