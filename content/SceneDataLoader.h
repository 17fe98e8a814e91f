#pragma once
#include <filesystem>
#include <string>

#include "content/SceneData.h"

// Loads the scene data file (data/scene.json) and refuses anything the game could not run
// with. Every failure throws SceneDataError naming the file, the row and the field. Given
// the assets' root folder, a picture or clip named but missing there is refused too.
class SceneDataLoader {
public:
    static SceneData LoadFile(const std::string& path, const std::filesystem::path& assetsRoot = {});
    static SceneData LoadText(const std::string& text, const std::string& fileNameForMessages,
                              const std::filesystem::path& assetsRoot = {});
};
