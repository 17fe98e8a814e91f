#pragma once
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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
};
