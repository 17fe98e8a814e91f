/*
 * Compares the source's sprite with the last one followed, at Start and in each LateUpdate, and
 * asks for a new silhouette only when they differ.
 */
#include "engine/fx/SpriteHalo.h"

#include "engine/fx/SpriteSilhouette.h"
#include "engine/render/SpriteRenderer.h"

void SpriteHalo::Start() { Follow(); }

void SpriteHalo::LateUpdate() { Follow(); }

void SpriteHalo::Follow() {
    if (!source || source->sprite == followed) return;
    followed = source->sprite;
    if (auto* renderer = GetComponent<SpriteRenderer>()) renderer->sprite = SpriteSilhouette::Of(followed, margin);
}
