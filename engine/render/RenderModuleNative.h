#pragma once
// Engine-internal: the SDL side of the RenderModule. Included by engine .cpp files only.
#include <SDL2/SDL.h>

#include <cstdint>
#include <vector>

#include "engine/render/RenderModule.h"

struct RenderModule::Native {
    SDL_Surface* frame = nullptr;  // headless: the surface drawn into
    SDL_Renderer* renderer = nullptr;
    uint64_t generation = 0;   // tells textures made for an earlier renderer apart
    uint64_t drawnFrames = 0;  // frames drawn so far: when each texture was last drawn
    int frameWidth = 0;
    int frameHeight = 0;
    bool software = false;  // SDL's software renderer (headless, a virtual X server)
    std::vector<SDL_Rect> clips;
};
