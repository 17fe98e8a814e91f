#pragma once
#include "engine/core/Core.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"

// Fits one panel into the screen's safe area (clear of notches and rounded corners) by
// setting its anchor corners; the panel's offsets stay as the scene set them. The fit is
// checked each time the component is enabled and only applied when the safe area changed.
// Once a fit is applied it follows the screen: a resized window or a turned phone (a new
// screen size, or a new safe area) fits the panel again in the next frame, so the screens
// re-lay at once.
class SafeArea : public Behaviour {
public:
    Ref<RectTransform> Panel;
    // The safe area last applied, in screen pixels from the bottom-left corner.
    Rect LastSafeArea{0, 0, 0, 0};

    // Applies the device's current safe area if it differs from the one last applied.
    void Refresh();

    void OnEnable() override { Refresh(); }
    void LateUpdate() override;

private:
    Rect GetSafeArea() const;
    static Vector2 ScreenSize();
    void ApplySafeArea(Rect r);

    // The screen the last fit was made for; zero until one is applied.
    Vector2 appliedScreen;
};
