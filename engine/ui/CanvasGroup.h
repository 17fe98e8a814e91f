#pragma once
#include "engine/core/Component.h"

// Fades and switches a whole UI subtree: `alpha` multiplies the colour of every graphic below,
// `interactable` false disables every button below, `blocksRaycasts` false lets the pointer
// pass through the subtree's graphics.
class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
