#include "engine/render/RenderModule.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include <utility>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DisplayError.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsContextWatch.h"
#include "engine/render/RenderModuleNative.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/WindowNative.h"

namespace {
RenderModule* currentModule = nullptr;
// Counted up before use, so the first renderer gets 1 and the 0 in a fresh Native matches no
// renderer.
uint64_t lastGeneration = 0;

// Pictures come and go in blocks of megabytes (a decoded file, a texture). glibc maps the first
// large blocks of their own, but after one is freed it raises its threshold and serves later
// ones from the heap, which freed blocks scattered among small ones keep from shrinking: memory
// would follow the most ever drawn. A fixed threshold keeps every such block mapped, and its
// memory returns to the system when it is freed.
void MapLargeBlocksOnTheirOwn() {
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}
}  // namespace

RenderModule* RenderModule::Current() { return currentModule; }

RenderModule::RenderModule(RenderSettings s) : settings(std::move(s)), impl(std::make_unique<Native>()) {
    if (currentModule) throw std::logic_error("only one RenderModule may exist at a time");
    MapLargeBlocksOnTheirOwn();
    if (!settings.headless) {
        windowPtr = std::make_unique<Window>(settings);
        GraphicsContextWatch::Start();
    }
    CreateRenderer();
    impl->generation = ++lastGeneration;
    currentModule = this;
}

void RenderModule::RestoreLostRenderer() {
    RemakeRenderer();
    Log::Info("renderer restored after the graphics device was lost");
}

void RenderModule::ResizeHeadlessFrame(Vector2 size) {
    if (!settings.headless) throw std::logic_error("only a headless frame is resized by the program");
    settings.size = size;
    RemakeRenderer();
}

void RenderModule::RemakeRenderer() {
    // The renderer takes its textures along; each Texture sees the new generation and makes its own again.
    SDL_DestroyRenderer(impl->renderer);
    impl->renderer = nullptr;
    if (impl->frame) SDL_FreeSurface(impl->frame);
    impl->frame = nullptr;
    impl->frameWidth = impl->frameHeight = 0;
    impl->clips.clear();
    CreateRenderer();
    impl->generation = ++lastGeneration;
}

RenderModule::~RenderModule() {
    // Cleared before the renderer goes, so a Texture destroyed later finds no current module and
    // does not destroy its SDL texture a second time.
    if (currentModule == this) currentModule = nullptr;
    // The renderer takes every texture made for it along.
    SDL_DestroyRenderer(impl->renderer);
    if (impl->frame) SDL_FreeSurface(impl->frame);
    windowPtr.reset();
}

void RenderModule::CreateRenderer() {
    if (settings.headless) {
        int w = std::max(1, static_cast<int>(settings.size.x)), h = std::max(1, static_cast<int>(settings.size.y));
        impl->frame = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGB888);
        if (!impl->frame) throw std::runtime_error(std::string("cannot make the frame: ") + SDL_GetError());
        impl->renderer = SDL_CreateSoftwareRenderer(impl->frame);
        if (!impl->renderer) throw std::runtime_error(std::string("cannot make the renderer: ") + SDL_GetError());
        impl->software = true;
        impl->frameWidth = w;
        impl->frameHeight = h;
        FilterScaledPictures();
        FollowOutputSize();
        return;
    }
    SDL_Window* window = windowPtr->native().window;
    if (!windowPtr->native().softwareOnly) {
        Uint32 flags = SDL_RENDERER_ACCELERATED | (settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        impl->renderer = SDL_CreateRenderer(window, -1, flags);
    }
    if (!impl->renderer) impl->renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!impl->renderer) throw DisplayError(std::string("cannot draw into the window: ") + SDL_GetError());
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(impl->renderer, &info) == 0) {
        impl->software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        Log::Info(std::string("renderer: ") + info.name + ((info.flags & SDL_RENDERER_PRESENTVSYNC) ? ", vsync" : ""));
    }
    FilterScaledPictures();
    FollowOutputSize();
}

// Pictures and labels are drawn from copies at least as dense as the frame, so most are scaled
// down a little: on a graphics device, filtered rather than picked pixel by pixel, they stay
// smooth at every size for free. SDL's software renderer filters at a third more per frame
// (measured at 1080 x 2400), so it keeps picking pixels. Read when each texture is made.
void RenderModule::FilterScaledPictures() {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, impl->software ? "nearest" : "linear", SDL_HINT_DEFAULT);
}

// The frame is every pixel the renderer draws to: the headless surface, or the window's
// drawable at its full (high-DPI) pixel size, followed as the window is resized or turned.
void RenderModule::FollowOutputSize() {
    int outW = 0, outH = 0;
    SDL_GetRendererOutputSize(impl->renderer, &outW, &outH);
    impl->frameWidth = std::max(outW, 1);
    impl->frameHeight = std::max(outH, 1);
}

Vector2 RenderModule::FrameSize() const {
    return {static_cast<float>(impl->frameWidth), static_cast<float>(impl->frameHeight)};
}

bool RenderModule::vsynced() const {
    SDL_RendererInfo info;
    // The software renderer may claim vsync, but its present never waits.
    return windowPtr && SDL_GetRendererInfo(impl->renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) &&
           !(info.flags & SDL_RENDERER_SOFTWARE);
}

bool RenderModule::FrameWillBeRead() const { return !settings.headless || settings.renderAll || drawRequested; }

// Holds a plain pointer, so a drawable must unregister before it is destroyed; registering twice
// still draws it once.
void RenderModule::Register(WorldDrawable* drawable) {
    if (std::find(drawables.begin(), drawables.end(), drawable) == drawables.end()) drawables.push_back(drawable);
}

void RenderModule::Unregister(WorldDrawable* drawable) {
    drawables.erase(std::remove(drawables.begin(), drawables.end(), drawable), drawables.end());
}

void RenderModule::Render() {
    drewThisFrame = false;
    const bool lost = windowPtr && std::exchange(windowPtr->native().rendererLost, false);
    if (GraphicsContextWatch::TakeRestored() || lost) RestoreLostRenderer();
    if (windowPtr) FollowOutputSize();
    if (!FrameWillBeRead()) return;
    impl->clips.clear();
    SDL_RenderSetClipRect(impl->renderer, nullptr);
    WorldView view = CameraView();
    SortDrawables();
    // Whatever an opaque full-frame picture hides is not drawn at all, the clear included.
    size_t first = drawOrder.size();
    while (first > 0 && !drawOrder[first - 1]->HidesFrame(view)) --first;
    bool worldHidesFrame = first > 0;
    if (worldHidesFrame) --first;
    Clear(worldHidesFrame);
    for (size_t i = first; i < drawOrder.size(); ++i) drawOrder[i]->DrawWorld(view);
    drewThisFrame = true;
    ++impl->drawnFrames;
}

void RenderModule::Clear(bool worldHidesFrame) {
    if (worldHidesFrame) return;
    Camera* camera = Camera::main();
    Color background = camera ? camera->backgroundColor : Color::black();
    SDL_SetRenderDrawColor(impl->renderer, Color::ToByte(background.r), Color::ToByte(background.g),
                           Color::ToByte(background.b), 255);
    SDL_RenderClear(impl->renderer);
}

// Now and then, not every frame: the walk over the held textures is cheap but not free.
void RenderModule::ReleaseIdleTextures() {
    constexpr uint64_t every = 60;
    const auto idle = static_cast<uint64_t>(std::max(1, settings.textureIdleFrames));
    if (impl->drawnFrames % every == 0 && impl->drawnFrames > idle) Texture::ReleaseIdle(impl->drawnFrames - idle);
}

WorldView RenderModule::CameraView() const {
    Camera* camera = Camera::main();
    WorldView view;
    view.frameSize = FrameSize();
    view.cameraCentre = camera ? Vector2(camera->transform()->position()) + camera->renderOffset : Vector2{};
    view.pixelsPerUnit = camera ? camera->pixelsPerUnit() : view.frameSize.y / 16.0f;
    return view;
}

void RenderModule::SortDrawables() {
    drawOrder = drawables;
    std::stable_sort(drawOrder.begin(), drawOrder.end(), [](WorldDrawable* a, WorldDrawable* b) {
        if (a->SortingOrder() != b->SortingOrder()) return a->SortingOrder() < b->SortingOrder();
        return a->CreationOrder() < b->CreationOrder();
    });
}

CapturedFrame RenderModule::ReadFrame() const {
    CapturedFrame frame;
    if (!drewThisFrame) return frame;
    frame.width = impl->frameWidth;
    frame.height = impl->frameHeight;
    frame.rgb.resize(static_cast<size_t>(frame.width) * frame.height * 3);
    if (SDL_RenderReadPixels(impl->renderer, nullptr, SDL_PIXELFORMAT_RGB24, frame.rgb.data(), frame.width * 3) != 0)
        return {};
    return frame;
}

void RenderModule::Present() {
    if (drewThisFrame) {
        if (keepRequested) keptFrame = ReadFrame();
        if (windowPtr) SDL_RenderPresent(impl->renderer);
        else SDL_RenderFlush(impl->renderer);
        ReleaseIdleTextures();
    }
    drawRequested = keepRequested = false;
}
