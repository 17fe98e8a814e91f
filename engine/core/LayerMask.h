#pragma once
#include <string>

// The scene's layer names, numbered as the scene setup defines them.
struct LayerMask {
    static constexpr int Default = 0;
    static constexpr int TransparentFX = 1;
    static constexpr int IgnoreRaycast = 2;
    static constexpr int Water = 4;
    static constexpr int UI = 5;

    // -1 for a name the setup does not define.
    static int NameToLayer(const std::string& name);
};
