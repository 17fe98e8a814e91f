#pragma once

// Turns every signal that asks a program to end (SIGINT, SIGTERM, SIGHUP when the terminal
// closes, SIGQUIT) into a request the main loop polls, so the game quits between frames, saves
// its preferences and reports its run instead of dying in the middle of a frame. A second
// signal of the same kind ends the program at once (by that signal), wherever it waits.
class StopSignal {
public:
    // Installs the handlers; calling it again is harmless. A SIGHUP ignored at start (nohup)
    // stays ignored.
    static void Install();
    // True once any of them has arrived since Install() or the last Reset().
    static bool Requested();
    // Forgets an earlier request (a new run of the application starts without one).
    static void Reset();
};
