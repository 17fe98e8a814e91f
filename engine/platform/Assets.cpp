#include "engine/platform/Assets.h"

namespace {
std::filesystem::path& OverrideRoot() {
    static std::filesystem::path root;
    return root;
}

std::filesystem::path& InstalledBeside() {
    static std::filesystem::path root;
    return root;
}

// The installed data folder, found from the running program: <prefix>/share/<name> beside
// <prefix>/bin/<program> (or share/games/<name> beside games/<program>, as the build
// configured), so an installed copy that was moved to another prefix still finds its files.
// Empty without a name or outside such a layout.
std::filesystem::path BesideTheProgram(const std::string& name) {
    if (name.empty()) return {};
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    const std::filesystem::path shared =
        (program.parent_path() / KNIFE_DATA_ROOT_FROM_PROGRAM / name).lexically_normal();
    return std::filesystem::is_directory(shared / "art", error) ? shared : std::filesystem::path{};
}
}  // namespace

std::filesystem::path Assets::Root() {
    if (!OverrideRoot().empty()) return OverrideRoot();
    if (!InstalledBeside().empty()) return InstalledBeside();
    std::error_code error;
    const std::filesystem::path buildTree = KNIFE_SOURCE_ASSET_DIR;
    if (std::filesystem::is_directory(buildTree, error)) return buildTree;
    // The last resort is returned without checking that it exists.
    return KNIFE_INSTALLED_ASSET_DIR;
}

std::string Assets::Path(const std::string& relative) { return (Root() / relative).string(); }

void Assets::SetRoot(const std::filesystem::path& root) { OverrideRoot() = root; }

void Assets::SetApplicationName(const std::string& name) { InstalledBeside() = BesideTheProgram(name); }
