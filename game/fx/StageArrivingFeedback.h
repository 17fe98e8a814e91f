#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Text;

// A stage that follows another is being made behind the curtain: its label (this object's
// Text) says which stage comes and plays its FeedbackTweens::show.
class StageArrivingFeedback : public Behaviour {
public:
    Ref<Text> label;

    void Start() override;
};
