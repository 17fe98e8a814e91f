#include "engine/ui/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <cstdlib>
#include <strings.h>

std::string FontLocator::Match(const std::string& pattern, const std::string& family) {
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) return {};
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* foundFamily = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(foundFamily), family.c_str()) == 0)
        path = reinterpret_cast<const char*>(file);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    return path;
}

std::string FontLocator::DefaultFontPath() {
    if (const char* chosen = std::getenv("KNIFE_FONT"); chosen && *chosen) return chosen;
    std::string path = Match("Comfortaa:bold", "Comfortaa");
    if (path.empty()) path = Match("DejaVu Sans:bold", "DejaVu Sans");
    return path;
}
