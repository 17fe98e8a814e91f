#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

class Button;

// Makes a press on the Button of its object visible for at least `holdTime`, however short the
// tap: the face keeps its pressed shade and the icon or caption on it sinks a little. The face
// itself keeps its size, so the press never moves the edge a release is tested against.
class ButtonPressLook : public Behaviour {
public:
    float holdTime = 0.1f;
    float sunkScale = 0.88f;

    void Start() override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    void Show(float depth);

    Ref<Button> button;
    Color restColor;
    std::vector<Vector3> restScales;  // of the children, in child order
    float held = 0;                   // seconds of the look still to show
};
