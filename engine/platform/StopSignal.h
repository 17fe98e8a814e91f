#pragma once

// Turns SIGINT and SIGTERM into a request the main loop polls, so the game can save its
// preferences and quit between frames instead of dying in the middle of one.
class StopSignal {
public:
    // Installs the handlers; calling it again is harmless.
    static void Install();
    // True once either signal has arrived since Install() or the last Reset().
    static bool Requested();
    // Forgets an earlier request (a new run of the application starts without one).
    static void Reset();
};
