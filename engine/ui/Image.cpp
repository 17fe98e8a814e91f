/*
 * Draws a UI picture either as one quad or as a set of radial triangles. Draw works out the tint,
 * skips images that would be invisible and picks the path; without a sprite or texture both paths
 * still give a plain coloured shape.
 */
#include "engine/ui/Image.h"

#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/ui/RadialFill.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIQuad.h"

void Image::SetFillAmount(float amount) { fill = Mathf::Clamp01(amount); }

void Image::Draw(float groupAlpha) {
    Color tint = DrawColor(groupAlpha);
    if (tint.a <= 0) return;
    if (type == Type::Filled) DrawFilled(tint);
    else DrawSimple(tint);
}

void Image::DrawSimple(Color tint) {
    UIQuad quad = UIQuad::Of(*rectTransform());
    if (!sprite || !sprite->texture) {
        quad.Fill(tint);
        return;
    }
    if (preserveAspect) quad.FitAspect(sprite->rect.width, sprite->rect.height);
    quad.Draw(*sprite->texture, sprite->rect, tint);
}

void Image::DrawFilled(Color tint) {
    Rect dest = rectTransform()->WorldRectPx();
    const Texture* texture = sprite ? sprite->texture.get() : nullptr;
    Rect uv{0, 0, 1, 1};
    // Guards the divisions by the texture size below. A sprite rect at x 64, 32 wide, in a 256
    // wide texture gives uv.x 0.25 and uv.width 0.125.
    if (texture && texture->width() > 0 && texture->height() > 0) {
        float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
        uv = {sprite->rect.x / w, sprite->rect.y / h, sprite->rect.width / w, sprite->rect.height / h};
    }
    auto vertices = RadialFill::Build(dest, uv, fill, tint);
    if (!vertices.empty()) Graphics::DrawTriangles(texture, vertices);
}
