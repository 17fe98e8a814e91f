#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class FloatingLabels;
class Text;

// The daily gift paid: its amount pops up, the gift's moment shows (its children play
// FeedbackTweens::show) and its wallet counts up to the balance while the apples fly.
class GiftFeedback : public Behaviour {
public:
    Ref<FloatingLabels> amountLabel;
    // Where the amount pops up, from the canvas centre (canvas units).
    Vector2 amountPlace{0, 430};
    Color amountColor{1, 0.8f, 0.3f, 1};
    Ref<GameObject> moment;
    Ref<Text> wallet;
    float countTime = 1.4f;  // about how long the wallet takes to count the gift in

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGiftPaid(int coins);
    void CountIn();

    float shown = -1;  // the wallet's shown balance; below 0 before the gift
    float pace = 0;    // coins per second it climbs
};
