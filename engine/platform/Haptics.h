#pragma once

// A short vibration in the player's hands: a gamepad's rumble natively (every open controller
// that has a motor), the phone's vibration in a browser. Where there is none it does nothing;
// it never fails and never blocks.
class Haptics {
public:
    // One pulse of `milliseconds` at `strength` (0..1; a browser's vibration has no strength).
    static void Pulse(int milliseconds, float strength);
};
