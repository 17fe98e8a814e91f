#pragma once

// Whether the screen may dim and sleep while the game runs.
enum class SleepTimeout {
    NeverSleep,     // keep the screen on
    SystemSetting,  // follow the system's screen saver
};
