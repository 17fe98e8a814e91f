/*
 * Looks up the preview's sprite by pointer, not content, to label it.
 */
#include "content/ShownKnifeName.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

void ShownKnifeName::LateUpdate() {
    if (!preview || !label) return;
    const auto known = names.find(preview->sprite);
    // A sprite without an entry clears the previous name.
    label->text = known != names.end() ? known->second : "";
}
