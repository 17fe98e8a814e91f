#pragma once

#include "AudioBuffer.h"

class Recipe;

// Renders a recipe's voices into a buffer and masters it, ready to write.
class Synthesiser {
public:
    static AudioBuffer Render(const Recipe& recipe);
};
