#include "engine/platform/AssetArrival.h"

#include <filesystem>
#include <fstream>
#include <set>

#include "engine/platform/Assets.h"

namespace {
// The page's build lists the files of its background package, one root-relative path a line;
// the package writes all of them into the file system at once when it is in.
const std::set<std::string>& Streamed() {
    static const std::set<std::string> listed = [] {
        std::set<std::string> names;
        std::ifstream list(Assets::Path("streamed-files.txt"));
        for (std::string line; std::getline(list, line);)
            if (!line.empty()) names.insert(line);
        return names;
    }();
    return listed;
}
}  // namespace

bool AssetArrival::HasArrived(const std::string& relative) {
    if (!Streamed().count(relative)) return true;
    std::error_code error;
    return std::filesystem::exists(Assets::Path(relative), error);
}
