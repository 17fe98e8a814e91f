/*
 * Flash swaps in the silhouette, restarts the clock and activates the object; Update advances the
 * clock, fades the alpha and deactivates the object once the duration is reached.
 */
#include "engine/fx/SpriteFlash.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/SpriteSilhouette.h"
#include "engine/render/SpriteRenderer.h"

void SpriteFlash::Flash(Color newColor, float newDuration) {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!source || !renderer || !source->sprite || newDuration <= 0) return;
    renderer->sprite = SpriteSilhouette::Of(source->sprite);
    color = newColor;
    duration = newDuration;
    elapsed = 0;
    gameObject()->SetActive(true);
    ApplyAlpha();
}

void SpriteFlash::Update() {
    elapsed += Time::deltaTime();
    // Leaving here keeps ApplyAlpha to times before the end; past it the squared factor would grow
    // again.
    if (elapsed >= duration) {
        gameObject()->SetActive(false);
        return;
    }
    ApplyAlpha();
}

// Fast in, eased out: the flash reads as a hit, not a fade.
void SpriteFlash::ApplyAlpha() {
    const float left = 1 - elapsed / duration;
    Color shown = color;
    shown.a *= left * left;
    GetComponent<SpriteRenderer>()->color = shown;
}
