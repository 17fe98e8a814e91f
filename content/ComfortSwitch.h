#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

// One comfort switch of the settings page shown as two faces, as the sound switch is: the
// face that matches the stored value, whatever changed it.
class ComfortSwitch : public Behaviour {
public:
    Ref<GameObject> onFace;
    Ref<GameObject> offFace;
    bool (*isOn)() = nullptr;

    void Update() override;
};
