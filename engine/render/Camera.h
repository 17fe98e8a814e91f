#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Orthographic, portrait camera looking down -z at its transform's position (rotation is
// ignored). The frame is the whole screen, whatever its shape; inside it the 9:16 design area,
// centred, is kept whole: orthographicSize is half the design area's height in world units
// (the default 8 shows a design area of 9 x 16 units), and the frame's longer side shows more
// of the world around it.
//   viewport: (0, 0) bottom-left .. (1, 1) top-right of the design area; z = world z - camera z.
//             The game's rules (the throw position, leaving the screen) read it, so they do
//             not depend on the frame's shape.
//   screen:   frame pixels, origin bottom-left; z as for the viewport
class Camera : public Behaviour {
public:
    // Width / height of the design area.
    static constexpr float designAspect = 9.0f / 16.0f;

    float orthographicSize = 8.0f;
    Color backgroundColor = Color::black();
    // Added to the drawn view only (a shake): the viewport and world conversions, and so every
    // rule that reads them, keep to the transform's position.
    Vector2 renderOffset;

    // The first active, enabled camera tagged "MainCamera", else the first active, enabled
    // camera; null when there is none.
    static Camera* main();

    Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    Vector3 WorldToViewportPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // Frame width / height.
    float aspect() const;
    // Frame pixels per world unit: the design area fits the frame by its width on a tall frame,
    // by its height on a wide one.
    float pixelsPerUnit() const;
    // The world the whole frame shows at the camera's rest position (the shake left out).
    Rect FrameWorldRect() const;
    // The design area in world units.
    Rect DesignWorldRect() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 designHalfExtents() const;
    Vector2 frameHalfExtents() const;
};
