/*
 * Sets the detail words, shows the banner and the sparks, then plays the sound, counting each call
 * even when nothing is set to show.
 */
#include "game/fx/Celebration.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/audio/SoundManager.h"
#include "game/fx/ComfortSettings.h"
#include "game/fx/FeedbackTweens.h"

using knifeByFernhollow::SoundManager;

void Celebration::Play(const std::string& detailWords) {
    ++plays;
    if (detail) detail->text = detailWords;
    FeedbackTweens::Show(banner.get());
    if (!ComfortSettings::ReducedMotion())
        for (const Ref<TweenEvents>& spark : sparks) FeedbackTweens::Show(spark.get());
    if (!sound || !clip) return;
    // The mute switch is copied at each play, so a change made since the last one counts.
    if (SoundManager* sounds = SoundManager::Instance()) sound->mute = sounds->IsMuted();
    sound->PlayOneShot(clip, volumeScale);
}
