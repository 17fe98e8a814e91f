#pragma once
#include <filesystem>
#include <string>

// Names for files a run adds beside earlier ones (screenshots, set-aside copies): the local
// time to the second, numbered when that name is taken, so none replaces another.
class StampedPath {
public:
    // "20240310-091500": local time, sortable as text.
    static std::string LocalNow();
    // <prefix><LocalNow()><extension>, or with "-1", "-2", … before the extension: the first
    // of these that does not exist yet.
    static std::filesystem::path Unused(const std::string& prefix, const std::string& extension);
};
