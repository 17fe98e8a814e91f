#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/render/WorldDrawable.h"

class SpriteRenderer;

// Motion blur for a fast-turning picture: while `source` turns by more than `minDegrees` between
// two frames, faint copies of its picture fill the sweep from the last frame's angle to this
// one, so a spin reads as a spin instead of a picture jumping between unrelated angles. Draws
// just behind the source; for pictures without x/y turns.
class SpinTrail : public Behaviour, public WorldDrawable {
public:
    Ref<SpriteRenderer> source;
    int copies = 4;
    float minDegrees = 20.0f;
    float strength = 0.4f;  // alpha of the copy nearest the picture

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    int SortingOrder() const override;
    uint64_t CreationOrder() const override { return GetInstanceID(); }
    void DrawWorld(const WorldView& view) override;

private:
    float AngleNow() const;

    float lastAngle = 0;
    float sweep = 0;  // degrees turned since the frame before, signed
    bool seen = false;
};
