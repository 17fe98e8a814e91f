#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class SpriteRenderer;

// A flash over a picture: the SpriteRenderer on its own object shows the silhouette of
// `source`'s current picture (SpriteSilhouette) in the flash colour, fading to nothing over the
// flash's length. Placed where the source is drawn (a child of its object), it turns and moves
// with it. Its object is inactive between flashes, so it costs nothing then and nothing that
// walks the source's active children meets it.
class SpriteFlash : public Behaviour {
public:
    Ref<SpriteRenderer> source;

    // Shows the flash now at `color` (its alpha is the strength), gone after `duration` seconds.
    void Flash(Color color, float duration);

    void Update() override;

private:
    void ApplyAlpha();

    Color color;
    float duration = 0;
    float elapsed = 0;
};
