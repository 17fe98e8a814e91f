#include "engine/platform/Assets.h"

namespace {
std::filesystem::path& OverrideRoot() {
    static std::filesystem::path root;
    return root;
}
}  // namespace

std::filesystem::path Assets::Root() {
    if (!OverrideRoot().empty()) return OverrideRoot();
    std::error_code error;
    const std::filesystem::path buildTree = KNIFE_SOURCE_ASSET_DIR;
    if (std::filesystem::is_directory(buildTree, error)) return buildTree;
    return KNIFE_INSTALLED_ASSET_DIR;
}

std::string Assets::Path(const std::string& relative) { return (Root() / relative).string(); }

void Assets::SetRoot(const std::filesystem::path& root) { OverrideRoot() = root; }
