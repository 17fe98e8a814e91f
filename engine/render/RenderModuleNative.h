#pragma once
// Engine-internal: the SDL side of the RenderModule. Included by engine .cpp files only.
#include <SDL2/SDL.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/RenderModule.h"
#include "engine/render/SoftwareCanvas.h"

struct RenderModule::Native {
    SDL_Surface* frame = nullptr;  // headless: the surface drawn into
    SDL_Renderer* renderer = nullptr;
    uint64_t generation = 0;   // tells textures made for an earlier renderer apart
    uint64_t drawnFrames = 0;  // frames drawn so far: when each texture was last drawn
    int frameWidth = 0;
    int frameHeight = 0;
    bool software = false;  // SDL's software renderer (headless, a virtual X server)
    std::vector<SDL_Rect> clips;
    // The software renderer's frame drawn into directly (its pixels are 32-bit XRGB words); null
    // for GPU renderers and other frame formats, which SDL draws alone.
    std::unique_ptr<SoftwareCanvas> canvas;
};
