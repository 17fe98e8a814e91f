#include "engine/render/GraphicsContextWatch.h"

// The desktop's lost devices arrive as SDL events (Window::PollEvents).
void GraphicsContextWatch::Start() {}

bool GraphicsContextWatch::TakeRestored() { return false; }
