#pragma once
#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

// Orthographic, portrait camera looking down -z at its transform's position (rotation is
// ignored). orthographicSize is half the visible height in world units, so the default 8
// shows 9 x 16 units in the 9:16 play area.
//   viewport: (0, 0) bottom-left .. (1, 1) top-right of the play area; z = world z - camera z
//   screen:   play-area pixels, origin bottom-left; z as for the viewport
class Camera : public Behaviour {
public:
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
    // Frame pixels per world unit.
    float pixelsPerUnit() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Vector2 halfExtents() const;
};
