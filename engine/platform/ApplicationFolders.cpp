/*
 * Works out where data and cache go, and creates folders as a separate step. Resolve builds both
 * paths through BaseFolder, which falls back on HomeFolder, and creates nothing itself. MakeFolder
 * takes one path and shares no state with Resolve.
 */
#include "engine/platform/ApplicationFolders.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace fs = std::filesystem;

namespace {
fs::path HomeFolder(const ApplicationFolders::Environment& environment) {
    // An empty HOME counts as unset, otherwise the joined path would be relative to the working
    // directory.
    if (const char* home = environment("HOME"); home && *home) return home;
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
    return fs::temp_directory_path();
}

fs::path BaseFolder(const ApplicationFolders::Environment& environment, const char* variable, const char* underHome) {
    // An empty value is not absolute either, so it also falls back to the home folder.
    if (const char* value = environment(variable); value && fs::path(value).is_absolute()) return value;
    return HomeFolder(environment) / underHome;
}
}  // namespace

ApplicationFolders ApplicationFolders::Resolve(const std::string& applicationName,
                                               const std::optional<fs::path>& chosenDataFolder,
                                               const Environment& environment) {
    if (chosenDataFolder) return {*chosenDataFolder, *chosenDataFolder / "cache"};
    return {BaseFolder(environment, "XDG_DATA_HOME", ".local/share") / applicationName,
            BaseFolder(environment, "XDG_CACHE_HOME", ".cache") / applicationName};
}

std::error_code ApplicationFolders::MakeFolder(const fs::path& folder) {
    std::error_code error;
    if (fs::is_directory(folder, error)) return {};
    const fs::path parent = folder.parent_path();
    // mkdir makes one level only, so for a missing "a/b" this makes "a" first; the recursion stops
    // at an existing folder, an empty parent or the root.
    if (!parent.empty() && parent != folder)
        if (std::error_code parentError = MakeFolder(parent)) return parentError;
    // A folder made meanwhile by someone else (EEXIST) is as good as one made here.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {errno, std::generic_category()};
    // EEXIST also comes when a plain file has the name, which ends as not_a_directory below.
    if (fs::is_directory(folder, error)) return {};
    return error ? error : std::make_error_code(std::errc::not_a_directory);
}
