/*
 * Tries each source of a font path in turn and returns the first that is not empty.
 */
#include "engine/ui/UiFont.h"

#include <cstdlib>

#include "engine/ui/FontLocator.h"

std::string UiFont::Locate() const {
    // A variable set to an empty text counts as unset.
    if (!overrideVariable.empty())
        if (const char* chosen = std::getenv(overrideVariable.c_str()); chosen && *chosen) return chosen;
    std::string path = family.empty() ? std::string() : FontLocator::Match(family + ":bold", family);
    if (path.empty()) path = FontLocator::Match("DejaVu Sans:bold", "DejaVu Sans");
    return path;
}
