#include "engine/render/Window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/KeyNames.h"
#include "engine/render/DisplayError.h"
#include "engine/render/WindowNative.h"

namespace {
// Xvfb and similar servers have no GPU; their only output is called "screen".
bool IsVirtualXServer() {
    const char* driver = SDL_GetCurrentVideoDriver();
    // Both names are null until SDL video is running, so this gives a real answer only after
    // SDL_InitSubSystem.
    const char* display = SDL_GetDisplayName(0);
    return driver && std::strcmp(driver, "x11") == 0 && display && std::strcmp(display, "screen") == 0;
}

bool IsInvisibleDriver(const char* driver) {
    return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0 ||
                      std::strcmp(driver, "evdev") == 0);
}

// Checked before SDL probes its drivers, which would print their own complaints.
void RequireDisplay() {
    // A variable that is set but empty counts as not set.
    auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value && *value;
    };
    // SDL_VIDEODRIVER is enough by itself, so a run that asks for a driver such as "offscreen"
    // gets past this check without a display.
    if (!set("DISPLAY") && !set("WAYLAND_DISPLAY") && !set("SDL_VIDEODRIVER"))
        throw DisplayError("neither DISPLAY nor WAYLAND_DISPLAY is set");
}

// Keeps the window on the screen: a remembered or asked-for size larger than the desktop
// shrinks, keeping its shape.
void FitToDesktop(int& w, int& h) {
    SDL_Rect usable;
    // When the desktop size can't be had, the asked-for size stands.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // The 1.0 keeps a small window from being enlarged. Asking for 1080 x 1920 on a usable 1920 x
    // 960 gives min(1, 1.78, 0.5) = 0.5, so 540 x 960.
    double scale = std::min({1.0, usable.w / static_cast<double>(w), usable.h / static_cast<double>(h)});
    // The 90 x 160 floor wins over fitting, and is the same minimum the window itself gets.
    w = std::max(90, static_cast<int>(w * scale));
    h = std::max(160, static_cast<int>(h * scale));
}
}  // namespace

Window::Window(const RenderSettings& settings) : impl(std::make_unique<Native>()) {
    RequireDisplay();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) throw DisplayError(SDL_GetError());
    // Without a display SDL falls back to drivers that show nothing; unless asked for, that is
    // no window at all.
    if (IsInvisibleDriver(SDL_GetCurrentVideoDriver()) && !std::getenv("SDL_VIDEODRIVER")) {
        // A throwing constructor never reaches the destructor, so each failure after this point
        // has to shut video down itself.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError("no display found");
    }
    impl->softwareOnly = IsVirtualXServer();
    // Without this SDL backs a software window with a CPU OpenGL: slower, and 100 MB more.
    if (impl->softwareOnly) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // The floor also keeps the divisions in FitToDesktop away from zero.
    int w = std::max(90, static_cast<int>(settings.size.x)), h = std::max(160, static_cast<int>(settings.size.y));
    FitToDesktop(w, h);
    // The desktop kind of full screen keeps the desktop's resolution instead of switching the
    // video mode.
    Uint32 flags =
        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (settings.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    impl->window =
        SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!impl->window) {
        // Copied before the shutdown, because SDL's error text sits in a buffer that later SDL
        // calls may overwrite.
        std::string reason = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw DisplayError(reason);
    }
    SDL_SetWindowMinimumSize(impl->window, 90, 160);
    // Set here so that Size() has a windowed size even when the window starts in full screen.
    impl->windowedWidth = w;
    impl->windowedHeight = h;
    // Pads already plugged in arrive as "added" events like those plugged in later.
    impl->controllersReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Pads are optional: the window works on without them.
    if (!impl->controllersReady) Log::Warning(std::string("game controllers are unavailable: ") + SDL_GetError());
}

Window::~Window() {
    // Pads are closed while their subsystem still runs, and the window is destroyed before video
    // quits.
    for (auto& [id, controller] : impl->controllers) SDL_GameControllerClose(controller);
    if (impl->controllersReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_DestroyWindow(impl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

namespace {
// Mouse positions come in window units, whatever the drawable's pixel density.
Vector2 ToViewport(const Window::Native& n, int x, int y) {
    int w = 1, h = 1;
    SDL_GetWindowSize(n.window, &w, &h);
    return {(x + 0.5f) / std::max(w, 1), 1.0f - (y + 0.5f) / std::max(h, 1)};
}

bool TranslateWindowEvent(const SDL_WindowEvent& e, WindowEvent& out) {
    switch (e.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: out.type = WindowEvent::Type::Resized; return true;
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: out.type = WindowEvent::Type::Hidden; return true;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: out.type = WindowEvent::Type::Shown; return true;
        case SDL_WINDOWEVENT_CLOSE: out.type = WindowEvent::Type::Quit; return true;
        case SDL_WINDOWEVENT_FOCUS_LOST: out.type = WindowEvent::Type::FocusLost; return true;
        default: return false;
    }
}

// The added event names a device index, the removed one an instance id.
void FollowControllers(const SDL_Event& e, Window::Native& n) {
    if (e.type == SDL_CONTROLLERDEVICEADDED) {
        SDL_GameController* controller = SDL_GameControllerOpen(e.cdevice.which);
        if (!controller) return;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
        // If the pad is already in the map, opening it again only added a reference, which is
        // given back here.
        if (!n.controllers.emplace(id, controller).second) SDL_GameControllerClose(controller);
    } else if (e.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = n.controllers.find(e.cdevice.which);
        // A pad that could not be opened has no entry to remove.
        if (it == n.controllers.end()) return;
        SDL_GameControllerClose(it->second);
        n.controllers.erase(it);
    }
}

// SDL reports a touch twice: as a finger and as an emulated mouse event, which is flagged so
// the input side can drop it.
bool Translate(const SDL_Event& e, const Window::Native& n, WindowEvent& out) {
    switch (e.type) {
        case SDL_QUIT: out.type = WindowEvent::Type::Quit; return true;
        case SDL_WINDOWEVENT: return TranslateWindowEvent(e.window, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other mouse buttons are dropped.
            if (e.button.button != SDL_BUTTON_LEFT) return false;
            out.type = e.type == SDL_MOUSEBUTTONDOWN ? WindowEvent::Type::PointerDown : WindowEvent::Type::PointerUp;
            out.viewport = ToViewport(n, e.button.x, e.button.y);
            out.fromTouch = e.button.which == SDL_TOUCH_MOUSEID;
            return true;
        case SDL_MOUSEMOTION:
            out.type = WindowEvent::Type::PointerMove;
            out.viewport = ToViewport(n, e.motion.x, e.motion.y);
            out.fromTouch = e.motion.which == SDL_TOUCH_MOUSEID;
            return true;
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            // Finger positions are already 0..1 of the window, which the frame fills.
            out.type = e.type == SDL_FINGERDOWN ? WindowEvent::Type::TouchDown
                       : e.type == SDL_FINGERUP ? WindowEvent::Type::TouchUp
                                                : WindowEvent::Type::TouchMove;
            // SDL gives finger positions as 0..1 with y down, so only y needs turning.
            out.viewport = {e.tfinger.x, 1.0f - e.tfinger.y};
            out.finger = static_cast<long long>(e.tfinger.fingerId);
            return true;
        case SDL_MOUSEWHEEL:
            out.type = WindowEvent::Type::Wheel;
            // A flipped wheel reports reversed values: -1 with the flipped flag becomes +1, so up
            // stays positive. preciseY keeps the fractions that touchpads send.
            out.wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
            return true;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.type = e.type == SDL_KEYDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            out.key = KeyNames::FromSdl(e.key.keysym.sym);
            // The type is already written by now, so the caller must ignore `out` whenever this
            // returns false.
            if (out.key.empty()) return false;
            out.alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            out.repeat = e.key.repeat != 0;
            return true;
        // A pad's buttons read as keys; a button held on two pads presses once.
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            out.type = e.type == SDL_CONTROLLERBUTTONDOWN ? WindowEvent::Type::KeyDown : WindowEvent::Type::KeyUp;
            out.key = KeyNames::FromPadButton(e.cbutton.button);
            return !out.key.empty();
        default: return false;
    }
}
}  // namespace

std::vector<WindowEvent> Window::PollEvents() {
    std::vector<WindowEvent> events;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        FollowControllers(e, *impl);
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) impl->rendererLost = true;
        WindowEvent translated;
        if (!Translate(e, *impl, translated)) continue;
        if (translated.type == WindowEvent::Type::Resized && !IsFullscreen() &&
            !(SDL_GetWindowFlags(impl->window) & SDL_WINDOW_MAXIMIZED))
            SDL_GetWindowSize(impl->window, &impl->windowedWidth, &impl->windowedHeight);
        events.push_back(std::move(translated));
    }
    return events;
}

// With a null event SDL leaves what arrived in the queue, where the next PollEvents finds it.
void Window::WaitForEvent(int timeoutMs) { SDL_WaitEventTimeout(nullptr, timeoutMs); }

bool Window::IsHidden() const {
    return (SDL_GetWindowFlags(impl->window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test holds for both kinds of full
// screen.
bool Window::IsFullscreen() const { return (SDL_GetWindowFlags(impl->window) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) { SDL_SetWindowFullscreen(impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0); }

Vector2 Window::Size() const {
    return {static_cast<float>(impl->windowedWidth), static_cast<float>(impl->windowedHeight)};
}

void Window::AllowScreenSaver(bool allowed) {
    if (allowed) SDL_EnableScreenSaver();
    else SDL_DisableScreenSaver();
}

bool Window::ScreenSaverAllowed() const { return SDL_IsScreenSaverEnabled() == SDL_TRUE; }
