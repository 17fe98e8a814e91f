/*
 * Builds shared sprites that cover a whole texture, either one handed in or a PNG loaded from the
 * assets.
 */
#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/platform/Assets.h"

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> t, Vector2 pivot, float ppu) {
    auto sprite = std::make_shared<Sprite>();
    sprite->rect = {0, 0, static_cast<float>(t->width()), static_cast<float>(t->height())};
    sprite->name = std::filesystem::path(t->path()).stem().string();
    // Moved only after the size and path were read through t, which is null afterwards.
    sprite->texture = std::move(t);
    sprite->pivot = pivot;
    sprite->pixelsPerUnit = ppu;
    return sprite;
}

std::shared_ptr<Sprite> Sprite::Load(const std::string& relative, Vector2 pivot, float ppu) {
    return FromTexture(Texture::Load(Assets::Path(relative)), pivot, ppu);
}
