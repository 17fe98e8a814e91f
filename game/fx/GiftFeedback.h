#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

class FloatingLabels;
class Text;
class TweenEvents;

// The daily gift paid: the gift's moment shows (its children play FeedbackTweens::show) with
// a closed box; the box opens (its lid and base play `openEvent`) after `opensAfter` seconds,
// or sooner at a tap, and its amount pops out of it; the wallet counts up to the balance while
// the apples fly. A tap hurries only the box: the gift's own wait and apples keep their time.
class GiftFeedback : public Behaviour {
public:
    static inline const std::string openEvent = "Open";
    Ref<TweenEvents> lid;
    Ref<TweenEvents> base;
    float opensAfter = 0.6f;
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
    void OpenWhenDue();
    void Open();
    void CountIn();

    int amount = 0;
    float closedFor = -1;  // seconds the box has waited closed; below 0 when none waits
    float shown = -1;      // the wallet's shown balance; below 0 before the gift
    float pace = 0;        // coins per second it climbs
};
