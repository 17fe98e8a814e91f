/*
 * Installs a callback on its object's AudioSource that answers each clip with a pitch, made from a
 * random draw plus a rise by stage progress; the callback holds a raw `this`, so OnDestroy takes
 * it out.
 */
#include "content/SoundVariation.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/TickCount.h"
#include "game/flow/GameManagerKnife.h"

void SoundVariation::Awake() {
    generator.InitState(TickCount());
    if (auto* source = GetComponent<AudioSource>())
        source->oneShotVariation = [this](const AudioClip& clip) { return Vary(clip); };
}

void SoundVariation::OnDestroy() {
    if (auto* source = GetComponent<AudioSource>()) source->oneShotVariation = nullptr;
}

PlayVariation SoundVariation::Vary(const AudioClip& clip) {
    auto found = spreads.find(clip.name);
    if (found == spreads.end()) return {};
    const Spread& spread = found->second;
    return {1 + generator.Range(-spread.pitch, spread.pitch) + spread.riseOverStage * StageProgress()};
}

float SoundVariation::StageProgress() {
    const GameManagerKnife* manager = GameManagerKnife::Instance();
    if (!manager || manager->listDynamicKnifeControl.empty()) return 0;
    const float knives = static_cast<float>(manager->listDynamicKnifeControl.size());
    // With 8 knives listed and 2 left this gives 0.75; the clamp holds when knifeCount exceeds the
    // list's size or drops below zero.
    return std::clamp((knives - static_cast<float>(manager->knifeCount)) / knives, 0.0f, 1.0f);
}
