#pragma once
#include <stdexcept>
#include <string>

// A file the game needs is missing or cannot be decoded. The message names the file and the
// reason, e.g. "asset /usr/share/knifegame/art/knife_00.png: cannot be read (No such file)".
class AssetError : public std::runtime_error {
public:
    AssetError(const std::string& path, const std::string& reason)
        : std::runtime_error("asset " + path + ": " + reason), file(path) {}

    const std::string& path() const { return file; }

private:
    std::string file;
};
