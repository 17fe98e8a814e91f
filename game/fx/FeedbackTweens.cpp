/*
 * Switches a widget on before playing its tween, chosen by the motion setting; null is ignored.
 */
#include "game/fx/FeedbackTweens.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TweenEvents.h"
#include "game/fx/ComfortSettings.h"

void FeedbackTweens::Show(TweenEvents* widget) {
    if (!widget) return;
    widget->gameObject()->SetActive(true);
    widget->Play(ComfortSettings::ReducedMotion() ? showGently : show);
}
