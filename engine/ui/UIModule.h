#pragma once
#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"

class Button;
class Canvas;
class Graphic;
class GridLayout;
class TextCache;
class Transform;

// Runs the UI: in SampleInput (add it after the InputModule) it delivers button clicks and
// scrolls grids; in Render (add it after the world renderer) it draws every enabled canvas,
// lower sortingOrder first, each tree in hierarchy order (parents below children). Headless
// frames that nothing will read are not drawn.
class UIModule : public EngineModule {
public:
    UIModule();
    ~UIModule() override;

    // How far (canvas units) the pointer may move between press and release for a click.
    float dragThreshold = 30;
    // Canvas units a grid scrolls per wheel notch.
    float wheelStep = 120;

    void SampleInput() override;
    void Render() override;

    // Canvases call these when enabled and disabled.
    void Register(Canvas* canvas);
    void Unregister(Canvas* canvas);

    // The frame in pixels, read from the renderer each frame.
    Vector2 FrameSize() const { return frameSize; }
    TextCache& textCache() { return *texts; }

    struct Hit {
        Graphic* graphic = nullptr;  // the topmost raycast target under the point
        Button* button = nullptr;    // the interactable button that target belongs to, if any
        GridLayout* grid = nullptr;  // the grid that target scrolls with, if any
    };
    // What lies under a point of the frame (0..1 from its bottom left).
    Hit Raycast(Vector2 viewportPoint);

private:
    struct Walk;
    std::vector<Canvas*> DrawOrder();
    void RefreshFrameSize();
    void Press(Vector2 viewportPoint);
    void Drag(Vector2 viewportPoint);
    void Release(Vector2 viewportPoint);
    void ClearPress();

    std::vector<Ref<Canvas>> canvases;
    std::unique_ptr<TextCache> texts;
    Vector2 frameSize;
    Ref<Button> pressedButton;
    Ref<GridLayout> dragGrid;
    bool pressActive = false;
    bool dragging = false;
    bool releasePending = false;  // went up in the frame it went down: released one frame later
    Vector2 pressPoint, lastPoint;
};
