#pragma once
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/render/TextureDraw.h"
#include "engine/render/UIVertex.h"

class Texture;

// One call Graphics received while recording (see Graphics::Record): enough to draw the same
// frame again with other means, as the render benchmark does with bare SDL.
struct DrawCall {
    enum class Kind { Texture, Triangles, Fill, PushClip, PopClip };
    Kind kind = Kind::Texture;
    const Texture* texture = nullptr;  // Texture and Triangles (null: untextured triangles)
    TextureDraw draw{};                // Texture
    std::vector<UIVertex> vertices{};  // Triangles
    Rect rect{};                       // Fill, PushClip
    Color color{};                     // Fill
};
