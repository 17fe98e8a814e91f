/*
 * Each LateUpdate measures how far the source turned since the one before, and DrawWorld uses that
 * sweep to draw fading copies back along the turn. It is registered with the render module only
 * between OnEnable and OnDisable.
 */
#include "engine/fx/SpinTrail.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteRenderer.h"

void SpinTrail::OnEnable() {
    // Forgetting the old angle keeps the first frame after a re-enable from smearing across a turn
    // made while this was off.
    seen = false;
    sweep = 0;
    if (RenderModule* module = RenderModule::Current()) module->Register(this);
}

void SpinTrail::OnDisable() {
    if (RenderModule* module = RenderModule::Current()) module->Unregister(this);
}

int SpinTrail::SortingOrder() const { return source ? source->sortingOrder - 1 : 0; }

float SpinTrail::AngleNow() const { return source->transform()->eulerAngles().z; }

void SpinTrail::LateUpdate() {
    if (!source) return;
    // The angle wraps at 360, so going from 350 to 10 gives a difference of -340, which remainder
    // brings back to +20.
    const float angle = AngleNow();
    // The shorter way round: a spin of more than half a turn a frame cannot be told apart anyway.
    sweep = seen ? std::remainder(angle - lastAngle, 360.0f) : 0;
    lastAngle = angle;
    seen = true;
}

void SpinTrail::DrawWorld(const WorldView& view) {
    if (!source || !source->enabled() || std::fabs(sweep) < minDegrees || copies <= 0) return;
    const auto& sprite = source->sprite;
    if (!sprite || !sprite->texture) return;
    Transform* t = source->transform();
    const Vector3 scale = t->lossyScale();
    const float w = sprite->rect.width / sprite->pixelsPerUnit * std::fabs(scale.x) * view.pixelsPerUnit;
    const float h = sprite->rect.height / sprite->pixelsPerUnit * std::fabs(scale.y) * view.pixelsPerUnit;
    const Vector2 screen = view.ToFrame(t->position());
    // The sprite's pivot counts y from the bottom and the destination rectangle from the top,
    // hence 1 - y.
    const Vector2 pivot{sprite->pivot.x * w, (1 - sprite->pivot.y) * h};
    for (int i = 1; i <= copies; ++i) {
        // With 4 copies this runs 0.2, 0.4, 0.6, 0.8, so no copy lands on the current angle or on
        // the last frame's.
        const float back = static_cast<float>(i) / (copies + 1);
        Color tint = source->color;
        tint.a *= strength * (1 - back);
        Graphics::DrawTexture(*sprite->texture, {.sourcePx = sprite->rect,
                                                 .destPx = {screen.x - pivot.x, screen.y - pivot.y, w, h},
                                                 .angleDegreesClockwise = -(lastAngle - sweep * back),
                                                 .pivotInDestPx = pivot,
                                                 .tint = tint});
    }
}
