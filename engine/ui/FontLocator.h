#pragma once
#include <string>

// Looks installed fonts up for UiFont: through fontconfig on the desktop.
class FontLocator {
public:
    // Path of the best installed match of a fontconfig pattern ("DejaVu Sans:bold") if its
    // family is the one asked for; empty otherwise.
    static std::string Match(const std::string& pattern, const std::string& family);
};
