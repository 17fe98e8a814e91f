#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

// A normal stage that follows another is being made behind the curtain: the label says which
// stage comes and plays its FeedbackTweens::show. A boss's stage shows nothing here: the game's
// own banner announces it.
class StageArrivingFeedback : public Behaviour {
public:
    Ref<Text> label;

    void Start() override;
};
