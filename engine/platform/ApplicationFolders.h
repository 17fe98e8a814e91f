#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

// Where an application keeps its persistent data and its cache. Resolve follows the XDG base
// directory rules: $XDG_DATA_HOME/<name> and $XDG_CACHE_HOME/<name>, else ~/.local/share/<name>
// and ~/.cache/<name>; a relative XDG value is ignored, as the rules say. A folder chosen by the
// user (--data-dir) replaces both: the data goes there, the cache to <folder>/cache.
struct ApplicationFolders {
    using Environment = std::function<const char*(const char* variable)>;

    std::filesystem::path data;
    std::filesystem::path cache;

    // Home is $HOME, else the account's home folder, else the system's temporary folder.
    static ApplicationFolders Resolve(const std::string& applicationName,
                                      const std::optional<std::filesystem::path>& chosenDataFolder,
                                      const Environment& environment = std::getenv);

    // Makes `folder` and whichever of its parents are missing, each one 0700: what the game keeps
    // is the player's alone (the XDG base-directory rule). Folders that exist keep their
    // permissions: those the user made are the user's to set. Empty when `folder` is a folder now.
    static std::error_code MakeFolder(const std::filesystem::path& folder);
};
