#pragma once
// Engine-internal: the SDL side of the Window. Included by engine .cpp files only.
#include <SDL2/SDL.h>

#include <map>

#include "engine/render/Window.h"

struct Window::Native {
    SDL_Window* window = nullptr;
    // A virtual X server (no GPU): draw with the software renderer straight into the window.
    bool softwareOnly = false;
    // Open game controllers by joystick instance id; opened and closed as they come and go.
    std::map<SDL_JoystickID, SDL_GameController*> controllers;
    bool controllersReady = false;  // the game controller subsystem started
    // Last size as an ordinary window (what a later run restores).
    int windowedWidth = 540;
    int windowedHeight = 960;
    // SDL said the renderer's textures (or the whole device) were lost; the RenderModule restores them.
    bool rendererLost = false;
};
