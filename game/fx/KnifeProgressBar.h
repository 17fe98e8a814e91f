#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

class Image;
class RectTransform;
class Text;

// A bar towards the next knife to buy (KnifeGoal): the knife's silhouette, the fill of the
// balance against its price and the two numbers ("45 / 80"); the fill turns `readyColour` once
// the knife can be bought. With every knife unlocked the bar gives way to `completeWords`.
// It reads the wallet every frame, as the coin labels do.
class KnifeProgressBar : public Behaviour {
public:
    Ref<GameObject> bar;      // the track, the fill and the numbers
    Ref<RectTransform> fill;  // stretched inside the track, its right edge at the fraction
    Ref<Image> fillPicture;
    Ref<Text> numbers;
    Ref<Image> silhouette;
    Ref<Text> completeLabel;
    Color savingColour = Color::white();
    Color readyColour = Color::white();
    std::string completeWords = "Every knife is yours!";

    void LateUpdate() override;
};
