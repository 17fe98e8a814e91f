/*
 * Passes each OnEnable on to the object's TweenEvents, if it has one.
 */
#include "engine/fx/TweenOnEnable.h"

#include "engine/ui/TweenEvents.h"

void TweenOnEnable::OnEnable() {
    if (auto* tweens = GetComponent<TweenEvents>()) tweens->Play(eventName);
}
