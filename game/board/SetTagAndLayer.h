#pragma once
#include <string>

#include "engine/core/Core.h"

// Gives its object the tag and layer the scene names ("Untagged" and "Default" when empty), when
// created, each time it is enabled and before its first frame.
class SetTagAndLayer : public Behaviour {
public:
    std::string tagName;
    std::string layerName;

    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
    void Start() override { Apply(); }

private:
    void Apply();
};
