/*
 * Works out where an application keeps its data and cache, from a chosen folder or from
 * environment variables read through the function passed in. It only composes paths: no folder is
 * created here.
 */
#include "engine/platform/ApplicationFolders.h"

#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path HomeFolder(const ApplicationFolders::Environment& environment) {
    if (const char* home = environment("HOME"); home && *home) return home;
    // An empty HOME counts as unset, and an account entry without a folder falls through to the
    // temporary one.
    if (const passwd* user = getpwuid(getuid()); user && user->pw_dir && *user->pw_dir) return user->pw_dir;
    return fs::temp_directory_path();
}

fs::path BaseFolder(const ApplicationFolders::Environment& environment, const char* variable, const char* underHome) {
    // An empty value is not an absolute path, so it falls back as an unset one does.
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
