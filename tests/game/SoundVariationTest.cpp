#include "content/SoundVariation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "content/KnifeGameSounds.h"
#include "content/SceneContext.h"
#include "content/SceneDataLoader.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/platform/PreferencesModule.h"
#include "game/audio/SoundManager.h"
#include "support/ScratchFolder.h"

using knifeByFernhollow::SoundManager;

namespace {
constexpr float kLevel = 0.3f;

// A second at one constant level: whatever rate a play reads it at, it sounds at kLevel times its scale.
std::shared_ptr<AudioClip> SteadyClip(const std::string& name) {
    std::vector<float> samples(AudioClip::kMixFrequency, kLevel);
    return AudioClip::FromSamples(name, samples.data(), samples.size(), 1, AudioClip::kMixFrequency);
}

// The sound service as the play scene sets it up: its throw and hit vary as the game's own do.
class SoundVariationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = ScratchFolder("sound-variation");
        engine = std::make_unique<Engine>(EngineOptions{});
        engine->AddModule(std::make_unique<PreferencesModule>(folder));
        audio = engine->AddModule(std::make_unique<AudioModule>(AudioOutput::Silent));
        const SceneContext context(SceneDataLoader::LoadFile(SceneContext::DefaultSceneDataFile().string()), "scene");
        GameObject* object = GameObject::Create("SoundManager");
        object->AddComponent<AudioSource>();
        KnifeGameSounds::AddVariation(*object, context);
        service = object->AddComponent<SoundManager>();
        service->throwKnife.clip = SteadyClip(context.data().sounds.throwKnife);
        service->hitTarget.clip = SteadyClip(context.data().sounds.hitTarget);
        engine->RunFrame();
    }
    void TearDown() override {
        engine.reset();
        std::filesystem::remove_all(folder);
    }

    float MixedLevel() {
        std::vector<float> out(2 * 64);
        audio->Mixer().Mix(out.data(), 64);
        return out[2 * 32];
    }

    std::filesystem::path folder;
    std::unique_ptr<Engine> engine;
    AudioModule* audio = nullptr;
    SoundManager* service = nullptr;
};
}  // namespace

// Stacked plays sound at the service's scales, 1, 1/2, 1/3, ... exactly: the variation changes
// only how fast and high each play reads its clip.
TEST_F(SoundVariationTest, VariedPlaysSoundAtExactlyTheServicesVolumeScale) {
    for (Sound* entry : {&service->throwKnife, &service->hitTarget}) {
        SCOPED_TRACE(entry->clip->name);
        audio->Mixer().Stop(service->Source());
        audio->ClearRecord();
        for (int play = 0; play < 3; ++play) service->PlaySound(*entry);
        EXPECT_NEAR(MixedLevel(), kLevel * (1.0f + 1.0f / 2 + 1.0f / 3), 1e-4f);

        const std::vector<PlayRecord> plays = audio->Record();
        ASSERT_EQ(plays.size(), 3u);
        EXPECT_FALSE(plays[0].pitch == plays[1].pitch && plays[1].pitch == plays[2].pitch) << "the pitch still varies";
        for (const PlayRecord& play : plays) {
            EXPECT_GE(play.pitch, 0.94f);
            EXPECT_LE(play.pitch, 1.06f);
        }
    }
}
