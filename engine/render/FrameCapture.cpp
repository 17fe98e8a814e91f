/*
 * Passes capture requests to the current RenderModule; without one, a request does nothing and a
 * read returns an empty frame.
 */
#include "engine/render/FrameCapture.h"

#include "engine/render/RenderModule.h"

void FrameCapture::RequestFrame() {
    if (RenderModule* module = RenderModule::Current()) module->RequestDraw();
}

CapturedFrame FrameCapture::CaptureRGB() {
    RenderModule* module = RenderModule::Current();
    return module ? module->ReadFrame() : CapturedFrame{};
}
