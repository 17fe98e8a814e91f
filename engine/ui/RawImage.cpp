/*
 * Scales uvRect by the texture's size into source pixels: a uvRect.width of 0.5 on a 512 wide
 * texture picks 256 pixels.
 */
#include "engine/ui/RawImage.h"

#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

void RawImage::Draw(float groupAlpha) {
    if (!texture) return;
    Color tint = DrawColor(groupAlpha);
    if (tint.a <= 0) return;
    float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
    Rect source{uvRect.x * w, uvRect.y * h, uvRect.width * w, uvRect.height * h};
    UIQuad::Of(*rectTransform()).Draw(*texture, source, tint);
}
