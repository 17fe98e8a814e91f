#pragma once
#include <filesystem>
#include <string>

// Where the built art and sounds live. Lookup order: a root set with SetRoot (the --assets
// option), else <prefix>/share/<application name> beside the running <prefix>/bin/ program
// (share/games and games/ in a Debian package; an installed copy, wherever it was moved),
// else the build tree's asset folder when it exists (running from a build), else the
// configured install folder. The root is process configuration: it survives new engines.
class Assets {
public:
    // Root-relative path, e.g. Path("art/icon.png"). Does not check that the file exists:
    // the loader that opens it throws AssetError naming the full path.
    static std::string Path(const std::string& relative);
    static std::filesystem::path Root();
    // An empty path restores the default lookup.
    static void SetRoot(const std::filesystem::path& root);
    // The folder name under <prefix>/share (or share/games); without one that step of the lookup
    // is skipped.
    static void SetApplicationName(const std::string& name);
};
