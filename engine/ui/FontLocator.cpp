/*
 * Asks fontconfig for the best match of a pattern and returns its file path only if the family
 * agrees.
 */
#include "engine/ui/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <strings.h>

std::string FontLocator::Match(const std::string& pattern, const std::string& family) {
    // A configuration of our own, released after the look-up, instead of fontconfig's
    // process-wide one that is never freed.
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (!config) return {};
    FcPattern* query = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!query) {
        FcConfigDestroy(config);
        return {};
    }
    // Both substitutions must come before FcFontMatch, which expects a completed query.
    FcConfigSubstitute(config, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(config, query, &result);
    std::string path;
    FcChar8* file = nullptr;
    FcChar8* foundFamily = nullptr;
    // Fontconfig offers a nearest font even when the family is not installed, so the name is
    // compared, ignoring case.
    if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FcPatternGetString(match, FC_FAMILY, 0, &foundFamily) == FcResultMatch &&
        strcasecmp(reinterpret_cast<const char*>(foundFamily), family.c_str()) == 0)
        path = reinterpret_cast<const char*>(file);
    // `file` points into the match, so the path was copied first.
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(query);
    FcConfigDestroy(config);
    return path;
}
