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

void SpriteRenderer::DrawWorld(const WorldView& view) {
    if (!sprite || !sprite->texture || color.a <= 0) return;
    Transform* t = transform();
    Quaternion rotation = t->rotation();
    Vector3 scale = t->lossyScale();
    // The picture's axes as the orthographic view sees them: their length and handedness give
    // the on-screen size and mirroring of any x/y turn.
    Vector3 right3 = rotation * Vector3::right();
    Vector3 up3 = rotation * Vector3::up();
    Vector2 right{right3.x * scale.x, right3.y * scale.x};
    Vector2 up{up3.x * scale.y, up3.y * scale.y};
    float widthScale = right.magnitude();
    if (widthScale < 1e-4f) return;  // seen edge-on
    Vector2 across = right / widthScale;
    float heightScale = across.x * up.y - across.y * up.x;
    bool mirrored = heightScale < 0;
    heightScale = std::fabs(heightScale);
    if (heightScale < 1e-4f) return;

    float w = sprite->rect.width / sprite->pixelsPerUnit * widthScale * view.pixelsPerUnit;
    float h = sprite->rect.height / sprite->pixelsPerUnit * heightScale * view.pixelsPerUnit;
    Vector2 screen = view.ToFrame(t->position());
    float reach = w + h;  // more than the turned picture's half-diagonal from its pivot
    if (screen.x + reach < 0 || screen.y + reach < 0 || screen.x - reach > view.frameSize.x ||
        screen.y - reach > view.frameSize.y)
        return;

    // The pivot, measured from the top-left of the (possibly mirrored) picture.
    Vector2 pivot{sprite->pivot.x * w, mirrored ? sprite->pivot.y * h : (1 - sprite->pivot.y) * h};
    float angleCounterClockwise = std::atan2(across.y, across.x) * Mathf::Rad2Deg;
    Graphics::DrawTexture(*sprite->texture, sprite->rect, {screen.x - pivot.x, screen.y - pivot.y, w, h},
                          -angleCounterClockwise, pivot, false, mirrored, color);
}
