#pragma once
#include <string>

#include "engine/math/Color.h"

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class TextEffect { None, Outline, Shadow };

// Everything that decides the pixels of a rendered label; equal styles share one texture.
// The text colour's alpha is not part of it: fades tint the finished texture.
struct TextStyle {
    std::string content;
    std::string fontPath;
    int pixelSize = 0;
    Color color = Color::white();
    TextEffect effect = TextEffect::None;
    Color effectColor = Color::black();
    int effectPixels = 0;
    int horizontalAlignment = 0;  // 0 left, 1 centre, 2 right: how lines of a block line up

    bool operator==(const TextStyle& o) const;
    size_t Hash() const;
};
