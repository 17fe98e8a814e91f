#pragma once
#include <string>

// Our lower-case key names. Included by engine .cpp files only (window code, script parser).
class KeyNames {
public:
    // The name of an SDL keycode; empty for a key the game has no name for.
    static std::string FromSdl(int keycode);
    // Whether a lower-case name is one FromSdl can produce.
    static bool IsKnown(const std::string& name);
};
