#pragma once
#include <vector>

#include "content/EconomyTuning.h"
#include "content/KnifeCatalogueEntry.h"
#include "content/ParticlePresets.h"
#include "content/SceneClips.h"
#include "content/SceneTuning.h"
#include "content/SkyTints.h"
#include "content/SoundEntryClips.h"
#include "game/flow/BossStateConfig.h"
#include "game/flow/NormalStateConfig.h"

// Everything the designers set for the two scenes, as loaded and validated by
// SceneDataLoader.
struct SceneData {
    std::vector<NormalStateConfig> normalStates;
    std::vector<BossStateConfig> bossStates;
    std::vector<KnifeCatalogueEntry> knives;
    SoundEntryClips sounds;
    SceneClips sceneClips;
    SceneTuning tuning;
    EconomyTuning economy;
    ParticlePresets particles;
    SkyTints skies;
};
