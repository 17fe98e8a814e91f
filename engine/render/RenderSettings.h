#pragma once
#include <string>

#include "engine/math/Vector2.h"

// How the RenderModule shows frames.
struct RenderSettings {
    // Software renderer into an in-memory frame, no display needed.
    bool headless = true;
    // Headless: the frame size. Window: the initial window size in window units.
    Vector2 size{540, 960};
    bool fullscreen = false;
    // Headless: draw every frame, not only those something reads.
    bool renderAll = false;
    bool vsync = true;
    // Drawn frames after which a picture not drawn in them lets go of its renderer texture (made
    // again when next drawn): about ten seconds at 60 frames a second.
    int textureIdleFrames = 600;
    // The window's title, from the program.
    std::string title;
};
