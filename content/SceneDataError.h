#pragma once
#include <stdexcept>
#include <string>

// Scene data that cannot be used. The message names the file, the place in it and the
// problem: "data/scene.json: normalStates[7].MinKnifeNumber: must be at least 1 (is 0)".
class SceneDataError : public std::runtime_error {
public:
    SceneDataError(const std::string& fileName, const std::string& where, const std::string& problem)
        : std::runtime_error(fileName + ": " + (where.empty() ? "" : where + ": ") + problem) {}
};
