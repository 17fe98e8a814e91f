#pragma once
#include <string>

#include "engine/core/Core.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class Celebration;
class KnifeProgressBar;
class RectTransform;
class SceneContext;
class UiBuilder;

// The widgets that show the player's progress, built alike wherever they appear: the bar
// towards the next knife and a moment's celebration.
class ProgressWidgets {
public:
    // The next knife's silhouette on the left, the bar with its numbers on its right; 700 wide.
    static KnifeProgressBar* KnifeBar(UiBuilder& ui, RectTransform* parent, Vector2 anchor, Vector2 position);

    // A banner of `words` with a line of detail under it and a burst of sparks behind, at
    // `position` from `anchor` of the layer, hidden until played; it plays `clip` (a scene clip)
    // on a source of the layer's.
    static Celebration* Moment(UiBuilder& ui, SceneContext& context, RectTransform* layer, const std::string& words,
                               Color colour, const std::string& clip, Vector2 anchor, Vector2 position);
};
