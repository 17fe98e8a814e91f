#pragma once
#include <string>

#include "content/SceneData.h"

// Loads the scene data file (data/scene.json) and refuses anything the game could not run
// with. Every failure throws SceneDataError naming the file, the row and the field.
class SceneDataLoader {
public:
    static SceneData LoadFile(const std::string& path);
    static SceneData LoadText(const std::string& text, const std::string& fileNameForMessages);
};
