#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"

class SpriteRenderer;

// A soft halo around another picture, so a dark picture reads against a dark background: the
// SpriteRenderer on its own object (drawn just behind `source`, at its pose) shows `source`'s
// current picture grown by `margin` pixels as a silhouette, tinted by the renderer's colour. It
// follows picture changes of the source, and its fades: the halo of a picture faded to half
// shows at half its own alpha, so a fading picture never leaves its halo standing alone.
class SpriteHalo : public Behaviour {
public:
    Ref<SpriteRenderer> source;
    int margin = 6;

    void Start() override;
    void LateUpdate() override;

private:
    void Follow();

    std::shared_ptr<Sprite> followed;
    float ownAlpha = -1;  // the halo renderer's alpha at the start; below 0 until then
};
