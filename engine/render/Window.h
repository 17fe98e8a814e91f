#pragma once
#include <memory>
#include <vector>

#include "engine/math/Vector2.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/WindowEvent.h"

// The desktop window: resizable to any shape, high-DPI aware, portrait at first. Made and owned
// by a windowed RenderModule (whose frame fills it); the program pumps its events.
class Window {
public:
    // Initialises SDL video and opens the window. Throws DisplayError when there is no display.
    explicit Window(const RenderSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Every event queued since the last call, translated.
    std::vector<WindowEvent> PollEvents();
    // Sleeps until an event arrives or the timeout passes (used while minimised).
    void WaitForEvent(int timeoutMs);

    bool IsHidden() const;  // minimised or hidden: nothing to show
    bool IsFullscreen() const;
    void SetFullscreen(bool on);
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    // Whether the desktop's screen saver may blank the screen while the window is open.
    void AllowScreenSaver(bool allowed);
    bool ScreenSaverAllowed() const;
    // Window size in window units (what a later run restores), as windowed, not full screen.
    Vector2 Size() const;

    struct Native;
    Native& native() const { return *impl; }

private:
    std::unique_ptr<Native> impl;
};
