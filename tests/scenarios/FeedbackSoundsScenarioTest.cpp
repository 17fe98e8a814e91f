/*
 * Checks the sounds of a seeded run from the audio module's record of plays. The first two tests
 * let the game play itself past the first boss, then pick clips out of that record by name and
 * compare their counts, sources and pitches. The last one plays two runs, with and without the
 * sound variation, and compares their tallies instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "content/RunTally.h"
#include "content/SoundVariation.h"
#include "engine/audio/AudioModule.h"
#include "game/audio/AudioSourcesScript.h"
#include "game/audio/SoundManager.h"
#include "game/flow/GameManagerKnife.h"
#include "tests/scenarios/GameScenario.h"

using knifeByFernhollow::SoundManager;

namespace {
// Returns copies in the order they were played; a clip that never played gives an empty list.
std::vector<PlayRecord> Plays(const std::string& clip, const std::vector<PlayRecord>& record) {
    std::vector<PlayRecord> plays;
    std::copy_if(record.begin(), record.end(), std::back_inserter(plays),
                 [&](const PlayRecord& r) { return r.clipName == clip; });
    return plays;
}

// A missing source or clip gives an empty name, which simply fails the comparisons below.
std::string MusicClip() {
    AudioSource* music = AudioSourcesScript::audioSourcesInstance->MusicSource();
    return music && music->clip ? music->clip->name : "";
}
}  // namespace

// The seeded run plays stages 1-5, the boss after stage 5, then stage 6.
class FeedbackSoundsScenario : public GameScenario {
protected:
    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros return without a value, which a
    // function returning the record can't do. The limit is 40 seconds at 60 frames a second for
    // each of seven stages, 16800 frames.
    std::vector<PlayRecord> PlayThroughTheFirstBoss() {
        bool bossMusicHeard = false;
        EXPECT_TRUE(game->RunUntil(
            [&] {
                const GameManagerKnife* manager = GameManagerKnife::Instance();
                // Overwritten on every frame of boss play, so the flag keeps the answer of the
                // last such frame.
                if (manager && manager->IsBossState() && manager->GameState() == GameState::Playing)
                    bossMusicHeard = MusicClip() == "background_boss";
                // The tally counts the boss as a stage: five before it, the boss and stage 6 make
                // 7.
                return game->tally().stages() >= 7;
            },
            40 * 60 * 7));
        EXPECT_TRUE(bossMusicHeard) << "the boss stage plays its own loop";
        EXPECT_EQ(MusicClip(), "background") << "and the next stage the usual one";
        return game->engine().GetModule<AudioModule>()->Record();
    }
};

TEST_F(FeedbackSoundsScenario, EachMomentHasItsSoundOnASourceOfItsOwn) {
    const std::vector<PlayRecord> record = PlayThroughTheFirstBoss();
    // The seven stage ends split into six clears and one boss defeat, while the last knife sounds
    // in all seven.
    EXPECT_EQ(Plays("stage_clear", record).size(), 6u);
    EXPECT_EQ(Plays("boss_entrance", record).size(), 1u);
    EXPECT_EQ(Plays("boss_defeat", record).size(), 1u);
    EXPECT_EQ(Plays("last_knife", record).size(), 7u) << "every stage of the run has more than one knife";
    const AudioSource* service = SoundManager::Instance()->Source();
    for (const char* moment : {"stage_clear", "boss_entrance", "boss_defeat", "last_knife"})
        for (const PlayRecord& play : Plays(moment, record)) EXPECT_NE(play.source, service) << moment;
    // The service's own entries still play at its own volume scales.
    for (const PlayRecord& play : Plays("finish_state", record)) EXPECT_FLOAT_EQ(play.volumeScale, 1.0f);
}

TEST_F(FeedbackSoundsScenario, ThrowsAndHitsVaryAndTheHitRisesOverEachStage) {
    const std::vector<PlayRecord> record = PlayThroughTheFirstBoss();
    const std::vector<PlayRecord> throws = Plays("throw_knife", record);
    // Stops the test here on an empty list, for which minmax_element would return end iterators
    // that must not be dereferenced.
    ASSERT_GT(throws.size(), 20u);
    const auto [low, high] = std::minmax_element(
        throws.begin(), throws.end(), [](const PlayRecord& a, const PlayRecord& b) { return a.pitch < b.pitch; });
    EXPECT_GE(low->pitch, 0.95f);
    EXPECT_LE(high->pitch, 1.05f);
    EXPECT_GT(high->pitch - low->pitch, 0.03f) << "no two throws alike";

    // Between two breaks lies one stage: its last hit is higher than its first.
    std::vector<float> stagePitches;
    int stagesSeen = 0;
    // Hits collect until a clear or a boss defeat closes the stage. Only the ends are compared, as
    // single hits vary: 1.00, 1.08, 1.06 passes because 1.06 is above 1.00.
    for (const PlayRecord& play : record) {
        if (play.clipName == "hit_target") stagePitches.push_back(play.pitch);
        if (play.clipName != "stage_clear" && play.clipName != "boss_defeat") continue;
        // front and back need an entry, and a single hit would be compared with itself.
        ASSERT_GE(stagePitches.size(), 2u);
        EXPECT_GT(stagePitches.back(), stagePitches.front()) << "stage " << stagesSeen + 1;
        stagePitches.clear();
        ++stagesSeen;
    }
    EXPECT_EQ(stagesSeen, 7);
}

// The variation draws from a generator of its own: without it the run plays the same.
TEST_F(FeedbackSoundsScenario, VariedSoundsLeaveTheGamesRandomNumbersAlone) {
    // Each run starts on an emptied folder, so the second can't pick up progress saved by the
    // first. The game is let go before its folder is removed.
    auto play = [&](bool varied) {
        game.reset();
        std::filesystem::remove_all(folder);
        NewRun();
        for (int frame = 0; frame < 2400; ++frame) {
            // Repeated before every frame, since a reloaded scene brings new components with their
            // spreads filled in.
            if (!varied)
                for (SoundVariation* variation : Engine::Current().FindObjectsOfType<SoundVariation>())
                    variation->spreads.clear();
            game->RunFrames(1);
        }
        const RunTally& tally = game->tally();
        return std::vector<int>{tally.stages(), tally.throws(), tally.fails(), tally.coinsWon()};
    };
    const std::vector<int> varied = play(true);
    EXPECT_EQ(varied, play(false));
    // Entry 0 is the stage count; this rules out two runs that match only because neither got
    // anywhere.
    EXPECT_GT(varied[0], 3);
}
