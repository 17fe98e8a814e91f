#pragma once
#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/ui/RectTransform.h"

// Fits one panel into the screen's safe area (clear of notches and rounded corners) by
// setting its anchor corners; the panel's offsets stay as the scene set them. The fit is
// checked each time the component is enabled and only applied when the safe area changed.
class SafeArea : public Behaviour {
public:
    Ref<RectTransform> Panel;
    // The safe area last applied, in screen pixels from the bottom-left corner.
    Rect LastSafeArea{0, 0, 0, 0};

    // Applies the device's current safe area if it differs from the one last applied.
    void Refresh();

    void OnEnable() override { Refresh(); }

private:
    Rect GetSafeArea() const;
    void ApplySafeArea(Rect r);
};
