#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class SpriteRenderer;

// A still copy of a group of pictures that fades out while it sinks, for something the game
// switches off in one frame (a board at the end of an attempt): the copy takes its place and
// leaves gently. The copies are children of this component's object and are drawn as the
// originals were (picture, tint, layer, pose); the originals are not touched.
class FadingCopy : public Behaviour {
public:
    float fadeTime = 0.5f;
    float sinkDistance = 1.2f;  // world units down over fadeTime, easing in

    // Replaces any copy still showing with one of `pictures` as they are placed now.
    void Take(const std::vector<SpriteRenderer*>& pictures);
    bool IsShowing() const { return age >= 0; }

    void Update() override;

private:
    struct Copy {
        Ref<SpriteRenderer> renderer;
        float alpha = 1;
    };

    void Clear();
    void Place();

    std::vector<Copy> copies;
    float age = -1;  // below 0 while none is showing
};
