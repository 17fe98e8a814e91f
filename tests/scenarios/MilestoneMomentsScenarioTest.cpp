/*
 * Checks when the celebration banners play and what they leave in the saved preferences. Each case
 * writes a preferences file, starts a new run on it, and plays or taps its way to the moment in
 * question. It then reads how often each banner's Celebration has played and which keys were
 * stored. The stored keys carry what was already celebrated from one run to the next, so a case
 * sets them to stand for a player's past.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/collection/CharacterHandler.h"
#include "game/collection/CharacterInfo.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/CelebratedMoments.h"
#include "game/fx/Celebration.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
bool InScene(const std::string& name) { return SceneManager::GetActiveScene().name() == name; }

bool OnHomeScreen() {
    UIManagerKnife* screens = UIManagerKnife::Instance();
    return InScene("knifegame") && screens && screens->HomeScreenUI->activeInHierarchy() &&
           GameManagerKnife::Instance() && GameManagerKnife::Instance()->GameState() == GameState::Prepare;
}

// The celebration whose banner reads `words`, on the moments layer at `layer`.
Celebration* CelebrationOf(const std::string& layer, const std::string& words) {
    // A layer can hold several Celebration components on one object, so the banner's object name,
    // which equals its words, tells them apart.
    RectTransform* holder = UiProbe::Find(layer);
    if (!holder) return nullptr;
    for (Celebration* c : holder->gameObject()->GetComponents<Celebration>())
        if (c->banner && c->banner->gameObject()->name == words) return c;
    return nullptr;
}

// Gives -1 when there is no such celebration, so an expected 0 also proves that the banner exists
// and merely has not played.
int Played(const std::string& words) {
    Celebration* c = CelebrationOf("Canvas/Moments", words);
    return c ? c->played() : -1;
}
}  // namespace

class MilestoneMoments : public GameScenario {
protected:
    // Starts a run on exactly these preferences. The old game is destroyed before its file is
    // replaced, so it cannot write over the new one, and the file must be in place before NewRun.
    // With empty preferences no file is written, which makes it a first start.
    void StartWith(const nlohmann::json& prefs) {
        game.reset();
        std::filesystem::remove(folder / "prefs.json");
        if (!prefs.empty()) std::ofstream(folder / "prefs.json") << prefs.dump();
        NewRun();
    }

    // Autoplays to the next break; the frames from it to the next load's first frame.
    int PlayToTheBreakAndReload() {
        // EXPECT rather than ASSERT, because GoogleTest's fatal assertions need a function that
        // returns void.
        EXPECT_TRUE(game->RunUntil(
            [] {
                const GameManagerKnife* m = GameManagerKnife::Instance();
                return m && m->GameState() == GameState::FinishState;
            },
            3000));
        // The reload is seen by the manager changing: the loop ends at the first frame after which
        // the instance is no longer the one that broke the target. The limit of 600 frames keeps a
        // reload that never comes from hanging the test.
        const GameManagerKnife* broken = GameManagerKnife::Instance();
        int frames = 0;
        while (GameManagerKnife::Instance() == broken && frames < 600) {
            game->RunFrames(1);
            ++frames;
        }
        return frames;
    }
};

// The first stage cleared is celebrated on the first run only; the next stage comes as soon
// after the break with the celebration as without it.
TEST_F(MilestoneMoments, TheFirstClearIsCelebratedOnceAndDelaysNothing) {
    // Stops at the break itself, where the banner has to be up already and the key stored.
    StartWith({});
    ASSERT_TRUE(game->RunUntil(
        [] {
            const GameManagerKnife* m = GameManagerKnife::Instance();
            return m && m->GameState() == GameState::FinishState;
        },
        3000));
    EXPECT_EQ(Played("First clear!"), 1);
    EXPECT_TRUE(CelebrationOf("Canvas/Moments", "First clear!")->banner->gameObject()->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt(CelebratedMoments::firstStageClearedKey, 0), 1);
    // A second first start, because the run above has already stopped at its break. This one is
    // timed through to the reload.
    StartWith({});
    const int celebrated = PlayToTheBreakAndReload();

    // With the key already stored the same clear must stay quiet. The run after it is timed in the
    // same way, and equal frame counts show that the celebration holds nothing up.
    StartWith({{CelebratedMoments::firstStageClearedKey, 1}});
    ASSERT_TRUE(game->RunUntil(
        [] {
            const GameManagerKnife* m = GameManagerKnife::Instance();
            return m && m->GameState() == GameState::FinishState;
        },
        3000));
    EXPECT_EQ(Played("First clear!"), 0);
    StartWith({{CelebratedMoments::firstStageClearedKey, 1}});
    EXPECT_EQ(PlayToTheBreakAndReload(), celebrated);
}

// A boss beaten: the first one ever, and every fifth of the table, each once.
TEST_F(MilestoneMoments, BossMilestonesAreCelebratedOnceEach) {
    const auto& bosses = RealSceneData().bossStates;
    ASSERT_GE(bosses.size(), 5u);
    struct Case {
        const char* what;
        int boss;  // its number in the table, from 1
        bool firstBeatenBefore;
        int fifthCelebratedBefore;
        const char* celebrated;  // null when none is
    };
    // The two milestones are remembered separately: a flag for the first boss and the number of
    // the last celebrated fifth boss. Boss 5 is therefore celebrated with 0 stored and quiet with
    // 5 stored, while boss 2 is quiet because the first boss is already flagged and 2 is no
    // multiple of five.
    const Case cases[] = {
        {"the first boss ever", 1, false, 0, "Boss beaten!"},
        {"the fifth boss", 5, true, 0, "Boss master!"},
        {"the fifth boss again", 5, true, 5, nullptr},
        {"the second boss", 2, true, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Boss numbers count from 1 and the table from 0, so boss 5 is bosses[4]. The run is
        // started on that boss's own stage.
        const int stage = bosses[c.boss - 1].FinishedState;
        nlohmann::json prefs{{"STATE_SAVED_POINT", stage},
                             {"BOSS_SAVED_STATE", stage},
                             {CelebratedMoments::firstStageClearedKey, 1},
                             {CelebratedMoments::fifthBossKey, c.fifthCelebratedBefore}};
        // Left out altogether when no boss was beaten before, as in a store that has never held
        // the key.
        if (c.firstBeatenBefore) prefs[CelebratedMoments::firstBossBeatenKey] = 1;
        StartWith(prefs);
        ASSERT_TRUE(game->RunUntil(
            [] {
                const GameManagerKnife* m = GameManagerKnife::Instance();
                return m && m->IsBossState() && m->GameState() == GameState::FinishState;
            },
            6000));
        // All three banners are checked, so a wrong one playing beside the right one fails too.
        // For boss 5 the expected counts are 0, 0 and 1; where celebrated is null they are all 0.
        for (const char* words : {"First clear!", "Boss beaten!", "Boss master!"})
            EXPECT_EQ(Played(words), c.celebrated && std::string(words) == c.celebrated ? 1 : 0) << words;
        EXPECT_EQ(PlayerPrefs::GetInt(CelebratedMoments::firstBossBeatenKey, 0), 1);
        // Boss 5 leaves 5 whether or not it was celebrated in this run; bosses 1 and 2 leave 0.
        EXPECT_EQ(PlayerPrefs::GetInt(CelebratedMoments::fifthBossKey, 0), c.boss == 5 ? 5 : 0);
    }
}

// A new best stage at the end of an attempt, against the best of the attempts before.
TEST_F(MilestoneMoments, ANewBestIsCelebratedWhenItBeatsTheEarlierAttempts) {
    struct Case {
        const char* what;
        int best;
        int remembered;  // 0: none remembered (no attempt ended yet)
        int stage;
        bool celebrated;
    };
    // The stage reached is compared with the remembered best: 2 beats 1, and 2 falls short of 5.
    // In the last case stage 1 is above a best of 0, yet nothing is celebrated, since there is no
    // earlier attempt to beat.
    const Case cases[] = {
        {"past the last attempts' best", 1, 1, 2, true},
        {"short of the best", 5, 5, 2, false},
        {"the very first attempt", 0, 0, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json prefs{{"HIGHESTSTATE", c.best}, {"STATE_SAVED_POINT", c.stage}};
        // No key at all stands for no attempt ended, which is a different start from a stored
        // number.
        if (c.remembered > 0) prefs[CelebratedMoments::bestStageKey] = c.remembered;
        StartWith(prefs);
        // The attempt has to end by the test's own input, so the autoplayer must not throw knives
        // meanwhile.
        game->autoplay = false;
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(
            game->RunUntil([] { return GameManagerKnife::Instance()->GameState() == GameState::Playing; }, 120));
        // This key brings up the continue offer without a missed throw. It is held for one frame
        // so that the game sees the press.
        game->input().KeyDown("o");
        game->RunFrames(1);
        game->input().KeyUp("o");
        ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance()->reviveUI->activeInHierarchy(); }, 60));
        // Turning the offer down is what ends the attempt; the record is judged on the game-over
        // screen that follows.
        UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
        ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance()->gameOverUI->activeInHierarchy(); }, 60));
        EXPECT_EQ(Played("New record!"), c.celebrated ? 1 : 0);
        // The best is stored in the quiet cases too: the first attempt leaves 1, so the next one
        // has something to beat.
        EXPECT_EQ(PlayerPrefs::GetInt(CelebratedMoments::bestStageKey, 0), std::max(c.best, c.stage));
        // The game's own "New best!" and bare best stage are as they were.
        EXPECT_EQ(UIManagerKnife::Instance()->highestStateTxt->text, std::to_string(std::max(c.best, c.stage)));
    }
}

// A knife unlocked in the shop is celebrated with its name; pressing BUY again on it is not a
// second unlock.
TEST_F(MilestoneMoments, AKnifeUnlockedIsCelebratedOnce) {
    const auto& knives = RealSceneData().knives;
    int cheapest = -1;
    // The strict comparison keeps the earlier knife when two share the lowest price. Free knives
    // are skipped, as there is nothing to unlock.
    for (int i = 0; i < static_cast<int>(knives.size()); ++i)
        if (!knives[i].isFree && (cheapest < 0 || knives[i].characterPrice < knives[cheapest].characterPrice))
            cheapest = i;
    ASSERT_GE(cheapest, 0);
    // Exactly the price, so the balance covers this one purchase.
    StartWith({{"knife_COINS", knives[cheapest].characterPrice}});
    game->autoplay = false;
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil([] { return InScene("Character") && CharacterHandler::Instance(); }, 120));
    game->RunFrames(2);
    Transform* grid = CharacterHandler::Instance()->contentGrid->transform();
    // The cell is found by the knife's catalogue number and not by its place in the grid, so the
    // order of the cells does not matter.
    for (int i = 0; i < grid->childCount(); ++i)
        if (grid->GetChild(i)->gameObject()->GetComponent<CharacterInfo>()->characterSequenceNumber == cheapest)
            UiProbe::Tap(*game, *dynamic_cast<RectTransform*>(grid->GetChild(i)));
    const std::string layer = "Shop canvas/Shop screen/Moments";
    Celebration* newKnife = CelebrationOf(layer, "New knife!");
    ASSERT_NE(newKnife, nullptr);
    EXPECT_EQ(newKnife->played(), 0) << "picking a knife is no unlock";
    UiProbe::Tap(*game, "Shop canvas/Shop screen/Unlock");
    EXPECT_EQ(newKnife->played(), 1);
    EXPECT_EQ(newKnife->detail->text, knives[cheapest].characterName);
    // The knife is still selected, so this press meets one that is already unlocked, and the count
    // must stay at 1.
    UiProbe::Tap(*game, "Shop canvas/Shop screen/Unlock");
    EXPECT_EQ(newKnife->played(), 1);
}
