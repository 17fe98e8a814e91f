/*
 * Waits until the body moves downward above fadeAbove, then lowers the picture's alpha to zero
 * over fadeTime.
 */
#include "content/FallBackFade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"

void FallBackFade::LateUpdate() {
    auto* picture = GetComponent<SpriteRenderer>();
    if (!picture) return;
    if (fading < 0) {
        const auto* body = GetComponent<Rigidbody2D>();
        const bool falling = body && body->velocity().y < 0;
        if (!falling || transform()->position().y <= fadeAbove) return;
        // From zero on the test above is skipped, so a fade once begun runs on until OnEnable
        // resets it.
        fading = 0;
    }
    fading += Time::deltaTime();
    picture->color.a = 1 - Mathf::Clamp01(fading / fadeTime);
}
