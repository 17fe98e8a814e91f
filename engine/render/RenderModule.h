#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/render/CapturedFrame.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WorldDrawable.h"

class Window;

// Draws the frame: clears to the main camera's background (unless an opaque world picture
// covers the whole frame, which also hides what sorts before it), draws the world drawables (sprite
// renderers, particle systems) by sorting order then creation order; the UI module, added
// after this one, draws on top in its own Render hook; Present shows the frame.
//
// The frame is the whole output, whatever its shape: the camera keeps its design area whole
// inside it (see Camera). Windowed: a window (see Window) with an accelerated, vsynced renderer
// (software under a virtual X server) drawing every pixel of the window, followed as it is
// resized. Headless: SDL's software renderer into an in-memory frame of settings.size,
// without initialising SDL video; a frame is drawn only when something will read it
// (RequestCapture, FrameCapture::RequestFrame, renderAll), otherwise Render does nothing.
//
// One RenderModule at a time: a second one throws std::logic_error. Throws DisplayError when a
// window cannot be opened.
class RenderModule : public EngineModule {
public:
    explicit RenderModule(RenderSettings settings = {});
    ~RenderModule() override;

    static RenderModule* Current();

    void Render() override;
    void Present() override;

    // Draw this frame (headless) and keep a copy of it at Present for TakeCapturedFrame: for
    // screenshots and --capture frames. Ask before Render.
    void RequestCapture() { drawRequested = keepRequested = true; }
    // Draw this frame (headless) for a reader between Render and Present. Ask before Render.
    void RequestDraw() { drawRequested = true; }
    // The frame kept at the last Present after RequestCapture (empty if none); hands it over.
    CapturedFrame TakeCapturedFrame() { return std::move(keptFrame); }
    bool FrameWillBeRead() const;
    // Whether this frame's Render step drew (until the next Render).
    bool DrewThisFrame() const { return drewThisFrame; }
    // The drawn frame at full pixel size (valid between Render and Present; see FrameCapture).
    CapturedFrame ReadFrame() const;

    Vector2 FrameSize() const;
    // Present waits for the display (no need for the program to pace frames itself).
    bool vsynced() const;
    bool headless() const { return settings.headless; }
    // Null when headless.
    Window* window() const { return windowPtr.get(); }
    // The graphics device lost what it held (SDL's render-targets or device reset, a browser's
    // lost WebGL context once restored): makes the renderer again; every texture is filled again
    // from its kept pixels, its file or its maker when next drawn, so the next frame shows the
    // game. Called by Render when the window reports a loss; callable any time outside Render.
    void RestoreLostRenderer();
    // Headless: the frame takes this size from now on, as a resized window's or a turned
    // phone's does (the renderer is made again for it). Throws std::logic_error in a window.
    void ResizeHeadlessFrame(Vector2 size);

    void Register(WorldDrawable* drawable);
    void Unregister(WorldDrawable* drawable);

    struct Native;
    Native& native() const { return *impl; }

private:
    void Clear(bool worldHidesFrame);
    WorldView CameraView() const;
    void SortDrawables();
    void FollowOutputSize();
    void CreateRenderer();
    void RemakeRenderer();
    void FilterScaledPictures();
    void ReleaseIdleTextures();

    RenderSettings settings;
    std::unique_ptr<Window> windowPtr;
    std::unique_ptr<Native> impl;
    std::vector<WorldDrawable*> drawables;
    std::vector<WorldDrawable*> drawOrder;
    CapturedFrame keptFrame;
    bool drawRequested = false;
    bool keepRequested = false;
    bool drewThisFrame = false;
};
