/*
 * Checks the labels of the game's feedback: that each holds its longest text, and that "New best!"
 * shows only after a stage that raised the best. Both tests drop the game the fixture made and
 * build their own on the same folder and the real scene data. The second writes the saved progress
 * before each build, then plays to the game-over screen by declining the continue offer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextCache.h"
#include "engine/ui/UIModule.h"
#include "game/collection/CharacterHandler.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
// Polled from the first frame on, when the managers may not exist yet, so both are tested for null
// before they are used.
bool OnHomeScreen() {
    return GameManagerKnife::Instance() && UIManagerKnife::Instance() &&
           GameManagerKnife::Instance()->GameState() == GameState::Prepare &&
           UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy();
}

// Field is a pointer to a string member, so one function serves both bosses and knives. Length is
// counted in bytes, a tie keeps the earlier row and no rows give an empty string: "Ana", "Berta",
// "Clara" gives "Berta".
template <typename Row, typename Field>
std::string Longest(const std::vector<Row>& rows, Field field) {
    std::string longest;
    for (const Row& row : rows)
        if ((row.*field).size() > longest.size()) longest = row.*field;
    return longest;
}

}  // namespace

// The labels the feedback writes, each with the longest text it can show, on a phone-sized
// screen: none runs past its own rectangle (and so over its neighbours).
class FeedbackLabels : public GameScenario {};

TEST_F(FeedbackLabels, EveryFeedbackLabelHoldsItsLongestText) {
    // Without this, make_unique would build the second game while the first is still alive, as the
    // assignment destroys the old one last.
    game.reset();
    game = std::make_unique<HeadlessGame>(folder, RealSceneData(), false, 7, screen);
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    const SceneData& data = RealSceneData();
    const std::string card = "Canvas/Home/Settings/Card/";
    const std::string feedback = "Canvas/Feedback/";
    const std::string result = "+16 coins   Next: stage 1000";
    const std::vector<std::pair<std::string, std::string>> labels = {
        {card + "Sound", "Sound"},
        {card + "Music", "Music"},
        {card + "Vibration", "Vibration"},
        {card + "Reduced motion", "Reduced motion"},
        {"Canvas/Gameplay/Throw hint", "Tap to throw"},
        {"Canvas/Gameplay/Boss fight/Entering boss", Longest(data.bossStates, &BossStateConfig::BossName)},
        {feedback + "Stage clear/Result", result},
        {feedback + "Boss defeated/Result", result},
        {"Canvas/Game over/Best/New best", "New best!"},
        {feedback + "Stage arriving", "Stage 1000"},
        {feedback + "Attempt coins", "1000 coins"},
        {feedback + "Attempt new best", "New best!"},
    };
    // Each text is handed over with its path, so none of these moments has to be reached in play.
    for (const auto& [path, text] : labels) UiProbe::ExpectFits(path, text);

    // The shop has a canvas of its own, so its label is looked up only once CharacterHandler
    // exists.
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil([] { return CharacterHandler::Instance() != nullptr; }, 120));
    UiProbe::ExpectFits("Shop canvas/Shop screen/Knife name",
                        Longest(data.knives, &KnifeCatalogueEntry::characterName));
}

// "New best!" on the game-over screen, and rising over the board before it, only when the
// stage that ended raised the best stage.
class NewBestMoment : public GameScenario {};

TEST_F(NewBestMoment, ShowsOnlyWhenTheEndedStageWasANewBest) {
    struct Case {
        int bestBefore;
        int stage;
        bool shown;
    };
    // Stage 2 beats a best of 1 but not a best of 5. With a best of 0, stage 1 is higher and still
    // shows nothing: a first attempt that ends on the first stage is no new best.
    for (const Case c : {Case{1, 2, true}, Case{5, 2, false}, Case{0, 1, false}}) {
        game.reset();
        // The stream is a temporary, closed at the end of this statement, so the file is complete
        // before the game below is built. Opening it also empties any file left there.
        std::ofstream(folder / "prefs.json")
            << nlohmann::json{{"HIGHESTSTATE", c.bestBefore}, {"STATE_SAVED_POINT", c.stage}}.dump();
        game = std::make_unique<HeadlessGame>(folder, RealSceneData(), false, 7, screen);
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(
            game->RunUntil([] { return GameManagerKnife::Instance()->GameState() == GameState::Playing; }, 120));
        game->RunFrames(30);
        // The continue offer declined: the quickest way to the end of an attempt.
        game->input().KeyDown("o");
        // The frame between down and up lets the game see the key held.
        game->RunFrames(1);
        game->input().KeyUp("o");
        ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance()->reviveUI->activeInHierarchy(); }, 60));
        game->RunFrames(20);
        UiProbe::Tap(*game, "Canvas/Gameplay/Continue/No thanks");
        ASSERT_TRUE(game->RunUntil([] { return UIManagerKnife::Instance()->gameOverUI->activeInHierarchy(); }, 60));
        // Find has to return the label in the hidden cases too: null means a wrong path, and
        // activeInHierarchy alone tells hidden from shown.
        RectTransform* label = UiProbe::Find("Canvas/Game over/Best/New best");
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->gameObject()->activeInHierarchy(), c.shown)
            << "best " << c.bestBefore << " before stage " << c.stage;
        // Over the sinking board too, with the attempt's coins (no apple was hit).
        RectTransform* line = UiProbe::Find("Canvas/Feedback/Attempt new best");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->gameObject()->activeInHierarchy(), c.shown);
        RectTransform* coins = UiProbe::Find("Canvas/Feedback/Attempt coins");
        ASSERT_NE(coins, nullptr);
        // Unlike the line for a new best, the coins are expected in all three cases.
        EXPECT_TRUE(coins->gameObject()->activeInHierarchy());
        EXPECT_EQ(coins->GetComponent<Text>()->text, "0 coins");
        std::filesystem::remove(folder / "prefs.json");
    }
}
