/*
 * Sets the arrow's visibility anew on each late update.
 */
#include "content/ScrollHint.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"

void ScrollHint::LateUpdate() {
    // With maxScroll 100, the hint hides from 99 on.
    if (grid && hint) hint->SetActive(grid->scrollPosition() < grid->maxScroll() - 1);
}
