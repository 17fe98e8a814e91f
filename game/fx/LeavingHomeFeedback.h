#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class Image;
class TweenEvents;

// Play leaves the home screen: a copy of its title, board and knife zooms away (fades, with
// reduced motion) while the play board takes over. The copy's knife takes the picture of the
// home screen's own.
class LeavingHomeFeedback : public Behaviour {
public:
    Ref<TweenEvents> leaving;
    Ref<Image> knifeCopy;
    Ref<Image> homeKnife;

    void OnEnable() override;
    void OnDisable() override;

private:
    void OnGameStateChanged(GameState state);

    GameState lastState = GameState::Prepare;
};
