#pragma once
#include <array>

#include "engine/math/Color.h"

// A colour as the scene data writes it: red, green, blue and alpha in 0..1.
inline Color RgbaColor(const std::array<float, 4>& c) { return {c[0], c[1], c[2], c[3]}; }
