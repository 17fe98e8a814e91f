/*
 * Compares and hashes label styles so that they can serve as cache keys. Both work on colours
 * rounded to bytes and must cover the same fields, since equal styles have to hash alike.
 */
#include "engine/ui/TextStyle.h"

#include <functional>

namespace {
uint32_t Rgb(Color c) { return (Color::ToByte(c.r) << 16) | (Color::ToByte(c.g) << 8) | Color::ToByte(c.b); }
uint32_t Rgba(Color c) { return (Rgb(c) << 8) | Color::ToByte(c.a); }
void Mix(size_t& seed, size_t value) { seed ^= value + 0x9e3779b97f4a7c15ull + (seed << 6) + (seed >> 2); }
}  // namespace

bool TextStyle::operator==(const TextStyle& o) const {
    // The text colour is compared without alpha, but the effect colour with it, because the
    // effect's alpha is rendered into the texture.
    return content == o.content && fontPath == o.fontPath && pixelSize == o.pixelSize && Rgb(color) == Rgb(o.color) &&
           effect == o.effect && Rgba(effectColor) == Rgba(o.effectColor) && effectPixels == o.effectPixels &&
           horizontalAlignment == o.horizontalAlignment;
}

size_t TextStyle::Hash() const {
    size_t seed = std::hash<std::string>{}(content);
    Mix(seed, std::hash<std::string>{}(fontPath));
    Mix(seed, static_cast<size_t>(pixelSize));
    Mix(seed, Rgb(color));
    Mix(seed, static_cast<size_t>(effect));
    Mix(seed, Rgba(effectColor));
    Mix(seed, static_cast<size_t>(effectPixels));
    Mix(seed, static_cast<size_t>(horizontalAlignment));
    return seed;
}
