/*
 * Late in each frame, sets the alpha of each active knife in the game's list from the share of its
 * length above the bottom of the camera's view.
 */
#include "game/fx/KnifeEdgeFade.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/board/DynamicKnifeController.h"
#include "game/flow/GameManagerKnife.h"

namespace {
// 1 with the knife's whole length above `edge`, 0 with it all below, in between as it crosses.
float ShownAbove(const SpriteRenderer& knife, float edge) {
    if (!knife.sprite) return 1;
    const float halfLength = knife.sprite->worldSize().y * knife.transform()->lossyScale().y / 2;
    // Without a height there is no crossing to measure, and the division below would be by zero.
    if (halfLength <= 0) return 1;
    const float centre = knife.transform()->position().y;
    // For a knife 2 units long, a centre on the edge gives 0.5, one unit above gives 1 and one
    // unit below gives 0.
    return Mathf::Clamp01((centre - edge + halfLength) / (2 * halfLength));
}
}  // namespace

void KnifeEdgeFade::LateUpdate() {
    const GameManagerKnife* game = GameManagerKnife::Instance();
    const Camera* camera = Camera::main();
    if (!game || !camera) return;
    const float edge = camera->ViewportToWorldPoint({0.5f, 0, 0}).y;
    for (const Ref<DynamicKnifeController>& knife : game->listDynamicKnifeControl) {
        if (!knife || !knife->gameObject()->activeInHierarchy()) continue;
        if (auto* picture = knife->GetComponent<SpriteRenderer>()) picture->color.a = ShownAbove(*picture, edge);
    }
}
