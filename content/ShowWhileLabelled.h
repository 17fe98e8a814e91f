#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

// Shows `companion` (a coin beside a price) only while `label` has text, so an emptied price
// leaves no lone icon behind.
class ShowWhileLabelled : public Behaviour {
public:
    Ref<Text> label;
    Ref<GameObject> companion;

    void LateUpdate() override;
};
