#include "engine/render/SpriteRenderer.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"

void SpriteRenderer::OnEnable() {
    if (RenderModule* module = RenderModule::Current()) module->Register(this);
}

void SpriteRenderer::OnDisable() {
    if (RenderModule* module = RenderModule::Current()) module->Unregister(this);
}

// Where the sprite lands in the frame this frame; false when it is seen edge-on or off-frame.
bool SpriteRenderer::Place(const WorldView& view, TextureDraw& draw) const {
    if (!sprite || !sprite->texture || color.a <= 0) return false;
    const Transform* t = transform();
    Quaternion rotation = t->rotation();
    Vector3 scale = t->lossyScale();
    // The picture's axes as the orthographic view sees them: their length and handedness give
    // the on-screen size and mirroring of any x/y turn.
    Vector3 right3 = rotation * Vector3::right();
    Vector3 up3 = rotation * Vector3::up();
    Vector2 right{right3.x * scale.x, right3.y * scale.x};
    Vector2 up{up3.x * scale.y, up3.y * scale.y};
    float widthScale = right.magnitude();
    if (widthScale < 1e-4f) return false;  // seen edge-on
    Vector2 across = right / widthScale;
    float heightScale = across.x * up.y - across.y * up.x;
    bool mirrored = heightScale < 0;
    heightScale = std::fabs(heightScale);
    if (heightScale < 1e-4f) return false;

    float w = sprite->rect.width / sprite->pixelsPerUnit * widthScale * view.pixelsPerUnit;
    float h = sprite->rect.height / sprite->pixelsPerUnit * heightScale * view.pixelsPerUnit;
    Vector2 screen = view.ToFrame(t->position());
    float reach = w + h;  // more than the turned picture's half-diagonal from its pivot
    if (screen.x + reach < 0 || screen.y + reach < 0 || screen.x - reach > view.frameSize.x ||
        screen.y - reach > view.frameSize.y)
        return false;

    // The pivot, measured from the top-left of the (possibly mirrored) picture.
    Vector2 pivot{sprite->pivot.x * w, mirrored ? sprite->pivot.y * h : (1 - sprite->pivot.y) * h};
    float angleCounterClockwise = std::atan2(across.y, across.x) * Mathf::Rad2Deg;
    draw = {.sourcePx = sprite->rect,
            .destPx = {screen.x - pivot.x, screen.y - pivot.y, w, h},
            .angleDegreesClockwise = -angleCounterClockwise,
            .pivotInDestPx = pivot,
            .flipY = mirrored,
            .tint = color};
    return true;
}

void SpriteRenderer::DrawWorld(const WorldView& view) {
    TextureDraw draw;
    if (Place(view, draw)) Graphics::DrawTexture(*sprite->texture, draw);
}

bool SpriteRenderer::HidesFrame(const WorldView& view) const {
    TextureDraw draw;
    if (!Place(view, draw) || !sprite->texture->opaque() || Color::ToByte(color.a) != 255) return false;
    if (draw.angleDegreesClockwise != 0 || draw.flipY) return false;
    // The renderer truncates the destination to whole pixels.
    int x = static_cast<int>(draw.destPx.x), y = static_cast<int>(draw.destPx.y);
    int w = static_cast<int>(draw.destPx.width), h = static_cast<int>(draw.destPx.height);
    return x <= 0 && y <= 0 && x + w >= static_cast<int>(view.frameSize.x) &&
           y + h >= static_cast<int>(view.frameSize.y);
}
