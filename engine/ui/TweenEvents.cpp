/*
 * Plays one named animation at a time by writing its steps' values to the object's scale, anchored
 * position or alpha. Play applies time 0; Update adds the frame time and applies again until the
 * last step has ended, then runs the end actions.
 */
#include "engine/ui/TweenEvents.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

void TweenEvents::Add(const std::string& event, Animation animation) { animations[event] = std::move(animation); }

void TweenEvents::Play(const std::string& event) {
    auto it = animations.find(event);
    if (it == animations.end()) {
        Log::Warning("no tween event \"" + event + "\" on " + gameObject()->name);
        return;
    }
    playing = event;
    elapsed = 0;
    Apply(it->second, 0);
}

void TweenEvents::Update() {
    if (playing.empty()) return;
    const Animation& animation = animations.at(playing);
    elapsed += Time::deltaTime();
    // The last frame may overshoot: 0.33 s into a 0.3 s step t is 1.1, which the easing clamps, so
    // the step lands on `to`.
    Apply(animation, elapsed);
    float end = 0;
    for (const TweenStep& step : animation.steps) end = std::max(end, step.EndTime());
    if (elapsed < end) return;
    // Cleared before the end actions, or an animation started by onComplete would be stopped at
    // once.
    playing.clear();
    auto onComplete = animation.onComplete;  // may play another animation or destroy us
    if (animation.deactivateAtEnd) gameObject()->SetActive(false);
    if (onComplete) onComplete();
}

void TweenEvents::Apply(const Animation& animation, float at) {
    auto* rect = dynamic_cast<RectTransform*>(transform());
    for (const TweenStep& step : animation.steps) {
        // At time 0 delayed steps apply too and show their `from`. After that they wait, or they
        // could overwrite an earlier step still running on the same property.
        if (at < step.delay && at > 0) continue;  // waiting steps hold what they last set
        Vector2 value = step.ValueAt(at);
        switch (step.property) {
            case TweenStep::Property::Scale:
                transform()->SetLocalScale({value.x, value.y, transform()->localScale().z});
                break;
            case TweenStep::Property::Move:
                if (rect) rect->SetAnchoredPosition(value);
                break;
            case TweenStep::Property::Fade: ApplyFade(value.x); break;
        }
    }
}

void TweenEvents::ApplyFade(float alpha) {
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->alpha = alpha;
        return;
    }
    if (Graphic* graphic = GetComponent<Graphic>()) graphic->color.a = alpha;
}
