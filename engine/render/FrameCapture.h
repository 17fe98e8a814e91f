#pragma once
#include "engine/render/CapturedFrame.h"

// Reading the drawn frame back. A routine that wants a picture asks for the frame, waits for
// the end of the frame (after Render, before Present) and reads it:
//   FrameCapture::RequestFrame(); co_await EndOfFrame{}; auto frame = FrameCapture::CaptureRGB();
class FrameCapture {
public:
    // Makes a headless run draw the current frame (ask before the Render step).
    static void RequestFrame();
    // The frame drawn in this frame's Render step at full pixel size. Valid from Render until
    // Present; empty when no RenderModule runs or nothing was drawn this frame.
    static CapturedFrame CaptureRGB();
};
