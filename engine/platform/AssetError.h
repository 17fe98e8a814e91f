#pragma once
#include <stdexcept>
#include <string>

// A file the game needs (art, sound, data) is missing or damaged. The message always starts
// with the file's name, so the one line a player or a log shows says which file to fix.
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& file, const std::string& problem)
        : std::runtime_error(file + ": " + problem), fileName(file) {}

    const std::string& file() const { return fileName; }

private:
    std::string fileName;
};
