#include "content/KnifeGameSounds.h"

#include "content/FeedbackSounds.h"
#include "content/SceneContext.h"
#include "content/SoundVariation.h"
#include "content/StageMusic.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"

namespace {
// A throw swishes a little differently every time; a hit varies less, and climbs about two
// semitones over a stage so that the last knives sound like the end coming.
constexpr SoundVariation::Spread kThrowSpread{0.05f, 0.0f};
constexpr SoundVariation::Spread kHitSpread{0.03f, 0.12f};
// The moments' own sounds sit under the game's effects they come with.
constexpr float kFeedbackVolume = 0.8f;
}  // namespace

void KnifeGameSounds::AddVariation(GameObject& soundService, const SceneContext& context) {
    auto* variation = soundService.AddComponent<SoundVariation>();
    variation->spreads[context.data().sounds.throwKnife] = kThrowSpread;
    variation->spreads[context.data().sounds.hitTarget] = kHitSpread;
}

void KnifeGameSounds::Build(SceneContext& context) {
    GameObject* holder = GameObject::Create("Feedback sounds");
    holder->AddComponent<AudioSource>();
    auto* feedback = holder->AddComponent<FeedbackSounds>();
    const SceneClips& clips = context.data().sceneClips;
    feedback->lastKnife = context.Clip(clips.lastKnife);
    feedback->stageClear = context.Clip(clips.stageClear);
    feedback->bossEntrance = context.Clip(clips.bossEntrance);
    feedback->bossDefeat = context.Clip(clips.bossDefeat);
    feedback->volumeScale = kFeedbackVolume;

    auto* music = holder->AddComponent<StageMusic>();
    music->stageLoop = context.Clip(clips.settingsMusic);
    music->bossLoop = context.Clip(clips.bossMusic);
}
