/*
 * Copies the source's fade each frame but asks for a new silhouette only when its sprite changes.
 */
#include "engine/fx/SpriteHalo.h"

#include "engine/fx/SpriteSilhouette.h"
#include "engine/render/SpriteRenderer.h"

void SpriteHalo::Start() { Follow(); }

void SpriteHalo::LateUpdate() { Follow(); }

void SpriteHalo::Follow() {
    auto* renderer = GetComponent<SpriteRenderer>();
    if (!source || !renderer) return;
    // Taken once, before the next line overwrites it; reading it again each frame would compound
    // the fade.
    if (ownAlpha < 0) ownAlpha = renderer->color.a;
    renderer->color.a = ownAlpha * source->color.a;
    if (source->sprite == followed) return;
    followed = source->sprite;
    renderer->sprite = SpriteSilhouette::Of(followed, margin);
}
