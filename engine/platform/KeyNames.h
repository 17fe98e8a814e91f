#pragma once
#include <string>

// Our lower-case key names. Included by engine .cpp files only (window code, script parser).
class KeyNames {
public:
    // The name of an SDL keycode; empty for a key the game has no name for.
    static std::string FromSdl(int keycode);
    // The name of an SDL game controller button: "pad a", "pad x", "pad start", … A pad's B is
    // its back button and reads as escape, like a phone's back key. Empty for other buttons.
    static std::string FromPadButton(int button);
    // A key name as written by hand ("Escape", "PAD A") in our lower case.
    static std::string LowerCase(std::string name);
    // Whether a lower-case name is one FromSdl or FromPadButton can produce.
    static bool IsKnown(const std::string& name);
};
