#pragma once
#include <memory>
#include <string>

#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/render/Texture.h"

// A region of a texture with a pivot and a scale in world units. Shared (shared_ptr) between
// the renderers that show it.
struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect rect;                  // region in texture pixels (origin top-left of the texture)
    Vector2 pivot{0.5f, 0.5f};  // 0..1 of rect, origin bottom-left
    float pixelsPerUnit = 120.0f;
    std::string name;

    // The whole texture; the name is the file name without folder and extension.
    static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> t, Vector2 pivot = {0.5f, 0.5f},
                                               float ppu = 120.0f);
    // Loads the PNG at Assets::Path(relative) (throws AssetError) as a whole-texture sprite.
    static std::shared_ptr<Sprite> Load(const std::string& relative, Vector2 pivot = {0.5f, 0.5f}, float ppu = 120.0f);
    Vector2 worldSize() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
};
