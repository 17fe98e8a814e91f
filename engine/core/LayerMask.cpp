/*
 * Turns a layer name into its number by an exact, case-sensitive search of a fixed table: "UI"
 * gives 5, "ui" gives -1.
 */
#include "engine/core/LayerMask.h"

#include <array>
#include <utility>

namespace {
constexpr std::array<std::pair<int, const char*>, 5> kLayers{{
    {LayerMask::Default, "Default"},
    {LayerMask::TransparentFX, "TransparentFX"},
    {LayerMask::IgnoreRaycast, "Ignore Raycast"},
    {LayerMask::Water, "Water"},
    {LayerMask::UI, "UI"},
}};
}

int LayerMask::NameToLayer(const std::string& name) {
    for (const auto& [layer, layerName] : kLayers)
        if (name == layerName) return layer;
    return -1;
}
