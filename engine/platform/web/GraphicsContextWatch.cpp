/*
 * Listens for the loss and return of the canvas's WebGL context and turns a return into a flag for
 * the engine to poll. Start registers the browser callbacks once, and TakeRestored hands the flag
 * over and clears it.
 */
#include "engine/render/GraphicsContextWatch.h"

#include <emscripten/html5.h>

#include "engine/core/Log.h"

namespace {
bool watching = false;
bool restored = false;

// Consumed (true): the browser then skips the default, which would keep the context lost.
EM_BOOL OnLost(int, const void*, void*) {
    Log::Warning("the page's graphics context was lost; drawing resumes when the browser restores it");
    return EM_TRUE;
}

EM_BOOL OnRestored(int, const void*, void*) {
    restored = true;
    return EM_TRUE;
}
}  // namespace

void GraphicsContextWatch::Start() {
    if (watching) return;
    watching = true;
    emscripten_set_webglcontextlost_callback("#canvas", nullptr, EM_FALSE, OnLost);
    emscripten_set_webglcontextrestored_callback("#canvas", nullptr, EM_FALSE, OnRestored);
}

bool GraphicsContextWatch::TakeRestored() {
    // Several restorations between two polls are reported as one.
    const bool was = restored;
    restored = false;
    return was;
}
