#pragma once
#include <string>

// The face every label of an application is drawn in, as the application names it.
struct UiFont {
    // The family looked up in its bold face ("Comfortaa"); empty: the fallback face.
    std::string family;
    // An environment variable that, when set, names the font file to use instead; empty: none.
    std::string overrideVariable;

    // The file: the override if set, else the installed bold face of the family, else DejaVu
    // Sans Bold. Empty when nothing is found.
    std::string Locate() const;

    bool operator==(const UiFont&) const = default;
};
