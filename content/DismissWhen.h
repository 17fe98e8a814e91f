#pragma once
#include <functional>

#include "engine/core/Core.h"

// Dismisses the dialog it sits on once `condition` holds: checked every frame while the dialog
// is shown, and `dismiss` answers it as the player could have.
class DismissWhen : public Behaviour {
public:
    std::function<bool()> condition;
    std::function<void()> dismiss;

    void Update() override;
};
