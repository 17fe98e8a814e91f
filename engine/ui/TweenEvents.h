#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/ui/TweenStep.h"

// Named animations of the object it sits on ("PanelOpen", "PanelClose"), set up by the scene
// builder and started by name. One plays at a time: playing another replaces it. Steps advance
// in Update by the frame's game time; the values of the first moment apply at once on Play.
// Fades drive a CanvasGroup on the object if it has one (the whole subtree), else the alpha of
// its Graphic.
class TweenEvents : public Behaviour {
public:
    struct Animation {
        std::vector<TweenStep> steps;        // run side by side, each after its own delay
        bool deactivateAtEnd = false;        // e.g. a closing panel hides itself
        std::function<void()> onComplete{};  // runs once the last step has ended
    };

    void Add(const std::string& name, Animation animation);
    // Starts the named animation; an unknown name logs a warning and changes nothing.
    void Play(const std::string& name);
    bool IsPlaying() const { return !playing.empty(); }
    const std::string& playingName() const { return playing; }

    void Update() override;

private:
    void Apply(const Animation& animation, float elapsed);
    void ApplyFade(float alpha);

    std::map<std::string, Animation> animations;
    std::string playing;
    float elapsed = 0;
};
