#include "engine/ui/FontLocator.h"

#include <filesystem>

#include "engine/platform/Assets.h"

// The browser has no fontconfig: the build bundles the UI face with the assets, under
// fonts/<family without spaces>-Bold.ttf.
std::string FontLocator::Match(const std::string&, const std::string& family) {
    std::string file;
    for (char c : family)
        if (c != ' ') file += c;
    std::filesystem::path path = Assets::Root() / "fonts" / (file + "-Bold.ttf");
    std::error_code error;
    return std::filesystem::exists(path, error) ? path.string() : std::string();
}
