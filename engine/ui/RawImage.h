#pragma once
#include <memory>

#include "engine/math/Rect.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

// A texture (a captured frame, a generated picture) stretched over the RectTransform.
// `uvRect` picks the part of the texture: 0..1, origin at the texture's top left.
class RawImage : public Graphic {
public:
    std::shared_ptr<Texture> texture;
    Rect uvRect{0, 0, 1, 1};

    void Draw(float groupAlpha) override;
};
