/*
 * Reparents the element only when the shown dock's screen is not yet its parent, so anchor and
 * position are applied once per move, not every frame.
 */
#include "content/ElementDock.h"

#include "engine/ui/RectTransform.h"

void ElementDock::LateUpdate() {
    const Dock* dock = ShownDock();
    if (!element || !dock || element->parent() == dock->screen.get()) return;
    element->SetParent(dock->screen.get(), false);
    element->SetAnchorPoint(dock->anchor, element->sizeDelta(), dock->position);
}

const ElementDock::Dock* ElementDock::ShownDock() const {
    for (const Dock& dock : docks)
        if (dock.screen && dock.screen->gameObject()->activeInHierarchy()) return &dock;
    return nullptr;
}
