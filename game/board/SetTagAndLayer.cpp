/*
 * Resolves the configured names and writes the resulting tag and layer to the object; repeating it
 * is harmless.
 */
#include "game/board/SetTagAndLayer.h"

void SetTagAndLayer::Apply() {
    gameObject()->tag = tagName.empty() ? "Untagged" : tagName;
    if (layerName.empty()) {
        gameObject()->layer = LayerMask::Default;
        return;
    }
    int layer = LayerMask::NameToLayer(layerName);
    // A negative index means the name is unknown, so Default replaces it before the assignment.
    if (layer < 0) {
        Log::Warning("object '" + gameObject()->name + "': layer '" + layerName +
                     "' is not defined by the scene; it stays on \"Default\"");
        layer = LayerMask::Default;
    }
    gameObject()->layer = layer;
}
