#pragma once
#include <string>

// Finds the UI font: the KNIFE_FONT environment variable if set, else through fontconfig a bold
// rounded face (Comfortaa Bold), else DejaVu Sans Bold. Empty when nothing is found.
class FontLocator {
public:
    static std::string DefaultFontPath();
    // Path of the best installed match of a fontconfig pattern ("Comfortaa:bold") if its
    // family is the one asked for; empty otherwise.
    static std::string Match(const std::string& pattern, const std::string& family);
};
