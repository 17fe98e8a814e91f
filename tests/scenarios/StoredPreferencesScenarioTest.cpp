/*
 * Starts the game from hand-written stored preferences and checks that it still reaches a playable
 * stage. Each test goes through StartWith, which writes the file and starts a new run, and then
 * PressPlay, which goes from the home screen into a stage. Log warnings are gathered on the way,
 * so tests can also count what the game said about a stored value. The cases cover saved points
 * with and without a table row, odd coin balances, and a grid of keys against unlikely values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/RunTally.h"
#include "engine/core/Log.h"
#include "engine/platform/InputModule.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/TargetController.h"
#include "game/collection/CharacterInfo.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

using knifeByFernhollow::StateManager;
using nlohmann::json;

namespace {
constexpr int framesPerSecond = 60;

GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }
UIManagerKnife* Screens() { return UIManagerKnife::Instance(); }

bool OnHomeScreen() {
    return Manager() && Screens() && Manager()->GameState() == GameState::Prepare &&
           Screens()->HomeScreenUI->activeInHierarchy();
}

// The waiting knife at the throw position of a turning, visible target.
bool StagePlayable() {
    // The order matters: the manager is tested before its fields are read, and the knife pointer
    // before its object is used.
    if (!Manager() || Manager()->GameState() != GameState::Playing || Manager()->knifeCount < 1) return false;
    const DynamicKnifeController* knife = Manager()->currentDynamicKnifeControl.get();
    return knife && knife->gameObject()->activeInHierarchy() && knife->phase() == DynamicKnifeController::Phase::Held &&
           Manager()->targetControl->GetComponent<SpriteRenderer>()->enabled() &&
           Screens()->gameplayUI->activeInHierarchy();
}

// A run of the game that starts from a prefs.json written by the test, its warnings recorded.
class StoredPreferences : public GameScenario {
protected:
    void SetUp() override {
        GameScenario::SetUp();
        // The sink is set after the base SetUp, so warnings from that first start are not
        // recorded. StartWith empties the list again before its own run.
        Log::SetSink([this](Log::Level level, const std::string& line) {
            if (level == Log::Level::Warning) warnings.push_back(line);
        });
    }
    void TearDown() override {
        GameScenario::TearDown();
        // The sink captures this fixture, so it is removed before the fixture goes away. Warnings
        // logged during the base TearDown still land in the list.
        Log::SetSink({});
    }

    // The old game is dropped first, then the folder is emptied, so the new run finds only the
    // given keys. Autoplay is set last because it belongs to the game object that NewRun makes.
    void StartWith(const json& prefs) {
        game.reset();
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "prefs.json") << prefs.dump();
        warnings.clear();
        NewRun();
        game->autoplay = false;
    }

    // Allows 300 frames for the home screen and 60 for the stage. A failed ASSERT returns from
    // this helper only; the calling test goes on.
    void PressPlay() {
        ASSERT_TRUE(game->RunUntil(OnHomeScreen, 5 * framesPerSecond)) << "the home screen shows";
        game->RunFrames(30);  // the board fills
        UiProbe::Tap(*game, "Canvas/Home/Home page/Play");
        ASSERT_TRUE(game->RunUntil(StagePlayable, framesPerSecond)) << "a playable stage shows";
    }

    // Counts the lines that hold both the key and the number. The number is matched as bare text,
    // so 2 is also found in 12.
    int WarningsNaming(const std::string& key, int value) const {
        return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
            return line.find(key) != std::string::npos && line.find(std::to_string(value)) != std::string::npos;
        }));
    }

    std::vector<std::string> warnings;
};

// ------------------------------------------------------------ saved points no row serves

struct UnservedPoint {
    const char* key;
    int value;
};

class UnservedSavedPoint : public StoredPreferences, public ::testing::WithParamInterface<UnservedPoint> {};

// The real tables serve stages 1..150 and name bosses after every fifth stage.
TEST_P(UnservedSavedPoint, ReadsAsAbsentWithOneWarningAndStaysStored) {
    const UnservedPoint point = GetParam();
    // A braced list of pairs that start with a text becomes a JSON object, so this stores one key
    // and leaves the others absent.
    StartWith({{point.key, point.value}});
    PressPlay();
    EXPECT_EQ(StateManager::Instance()->CurrentState(), 1);
    EXPECT_FALSE(Manager()->IsBossState());

    // Play on to the first boss, which follows its normal stage as on a fresh start.
    const int firstBoss = RealSceneData().bossStates.front().FinishedState;
    game->autoplay = true;
    // The budget is 4000 frames a stage, so 20000 for a first boss at 5. Autoplay stays off until
    // here so that the starting stage is checked before a knife is thrown.
    ASSERT_TRUE(game->RunUntil([&] { return game->tally().stages() >= firstBoss; }, 4000 * firstBoss));
    ASSERT_TRUE(game->RunUntil([] { return StagePlayable() && Manager()->IsBossState(); }, 10 * framesPerSecond));
    // A boss shares the number of the normal stage before it, so the count has not moved on yet.
    EXPECT_EQ(StateManager::Instance()->CurrentState(), firstBoss);
    EXPECT_EQ(game->tally().fails(), 0);
    EXPECT_EQ(WarningsNaming(point.key, point.value), 1) << "one warning a run names key and value";
    EXPECT_EQ(PlayerPrefs::GetInt(point.key), point.value) << "left as stored until a beaten boss moves it";
}

// 151 is the first stage past the table, and 0 and -5 lie below it. For the boss key, 2 is a stage
// that exists but has no boss after it.
INSTANTIATE_TEST_SUITE_P(RealTables, UnservedSavedPoint,
                         ::testing::Values(UnservedPoint{"STATE_SAVED_POINT", 999},
                                           UnservedPoint{"STATE_SAVED_POINT", 151},
                                           UnservedPoint{"STATE_SAVED_POINT", -5},
                                           UnservedPoint{"STATE_SAVED_POINT", 0}, UnservedPoint{"BOSS_SAVED_STATE", 2},
                                           UnservedPoint{"BOSS_SAVED_STATE", -5},
                                           UnservedPoint{"BOSS_SAVED_STATE", 999}));

TEST_F(StoredPreferences, SavedPointsTheTablesServeAreKeptAndUsed) {
    const int secondBoss = RealSceneData().bossStates.at(1).FinishedState;
    // With bosses at 5 and 10 this resumes at 6 with 10 as the saved boss, a pair that the tables
    // serve.
    const int resumeAt = RealSceneData().bossStates.front().FinishedState + 1;
    StartWith({{"STATE_SAVED_POINT", resumeAt}, {"BOSS_SAVED_STATE", secondBoss}});
    PressPlay();
    EXPECT_EQ(StateManager::Instance()->CurrentState(), resumeAt);
    EXPECT_EQ(PlayerPrefs::GetInt("STATE_SAVED_POINT"), resumeAt);
    EXPECT_EQ(PlayerPrefs::GetInt("BOSS_SAVED_STATE"), secondBoss);
    EXPECT_EQ(WarningsNaming("STATE_SAVED_POINT", resumeAt) + WarningsNaming("BOSS_SAVED_STATE", secondBoss), 0);
}

// ------------------------------------------------------------ coin balances out of range

// The wallet takes a stored balance as it is, below 0 included, and says nothing: the shop,
// which checks every price against it, refuses to spend what is not there.
TEST_F(StoredPreferences, NegativeStoredBalanceIsTakenAsStored) {
    StartWith({{"knife_COINS", -50}});
    PressPlay();
    EXPECT_EQ(knifeByFernhollow::CoinManager::Instance()->Coins(), -50);
    EXPECT_EQ(Screens()->coinsTxt->text, "-50");
    EXPECT_EQ(WarningsNaming("knife_COINS", -50), 0);
    // A further second of play gives the game time to write the balance back, and it must still be
    // -50.
    game->RunFrames(framesPerSecond);
    EXPECT_EQ(PlayerPrefs::GetInt("knife_COINS"), -50);

    knifeByFernhollow::CoinManager::Instance()->AddCoins(1);
    EXPECT_EQ(PlayerPrefs::GetInt("knife_COINS"), -49) << "the next change starts from the stored balance";
}

TEST_F(StoredPreferences, BalanceStoredAsATextReadsAsZeroWithOneWarning) {
    StartWith({{"knife_COINS", "lots"}});
    PressPlay();
    game->RunFrames(framesPerSecond);
    EXPECT_EQ(knifeByFernhollow::CoinManager::Instance()->Coins(), 0);
    // WarningsNaming looks for a number, so the warning about a text is counted by its wording
    // here.
    const auto naming = std::count_if(warnings.begin(), warnings.end(), [](const std::string& line) {
        return line.find("\"knife_COINS\" holds a text") != std::string::npos;
    });
    EXPECT_EQ(naming, 1) << "one warning for the key, however often it is read";
}

// ------------------------------------------------------------ every key, every odd value

// Stands for the unlock key of the first knife that must be bought.
constexpr const char* boughtKnifeKey = "a bought knife";

const std::vector<std::string> keysTheGameReads = {
    "_isFistTimeFrameRate", "STATE_SAVED_POINT",       "BOSS_SAVED_STATE", "HIGHESTSTATE",
    "knife_COINS",          "knife_CURRENT_CHARACTER", boughtKnifeKey,     "knifeGAMES_DAILY_REWARD_TIME",
    "MutePreference",       "MusicPreference",         "MusicVolume",      "ButtonVolume",
    "AllSoundsVolume"};

// Tests carry an index into this list, not the value itself, which keeps the test names short and
// printable.
const std::vector<json>& OddValues() {
    static const std::vector<json> values = {INT_MIN, INT_MAX, -1, 0, "12", "\x01\xe2\x98\x83 {not a value]"};
    return values;
}

class OddStoredValue : public StoredPreferences,
                       public ::testing::WithParamInterface<std::tuple<std::string, size_t>> {};

// Whatever a key holds, the game starts, plays and throws, and a screen the player can use shows.
TEST_P(OddStoredValue, GameStartsAndPlays) {
    // The binding copies the parameter, so key can be replaced below without touching the test's
    // own.
    auto [key, valueIndex] = GetParam();
    const json& value = OddValues().at(valueIndex);
    // The placeholder becomes a real unlock key before anything is stored. Which knife that is
    // comes from the scene data, so the test follows a changed catalogue.
    if (key == boughtKnifeKey) {
        const auto& knives = RealSceneData().knives;
        auto bought = std::find_if(knives.begin(), knives.end(), [](const auto& knife) { return !knife.isFree; });
        ASSERT_NE(bought, knives.end());
        key = CharacterInfo::UnlockKey(bought->characterName);
    }
    StartWith({{key, value}});
    PressPlay();
    // Twenty taps, 15 frames apart, a quarter of a second at 60 frames a second.
    for (int frame = 0; frame < 300; frame += 15) {
        game->input().PointerDown({0.5f, 0.5f});
        game->input().PointerUp({0.5f, 0.5f});
        game->RunFrames(15);
    }
    game->RunFrames(framesPerSecond);
    ASSERT_NE(Manager(), nullptr);
    // Blind throws can lose the run or win the stage, so several outcomes count. A stage still in
    // play must have a held knife and a visible target.
    const bool usable = Screens()->HomeScreenUI->activeInHierarchy() || Screens()->gameOverUI->activeInHierarchy() ||
                        StagePlayable() || Manager()->GameState() == GameState::FinishState;
    EXPECT_TRUE(usable) << key << " = " << value.dump() << ", state " << static_cast<int>(Manager()->GameState());
}

// The range leaves out its end, so 13 keys by 6 values make 78 tests.
INSTANTIATE_TEST_SUITE_P(EveryKey, OddStoredValue,
                         ::testing::Combine(::testing::ValuesIn(keysTheGameReads),
                                            ::testing::Range<size_t>(0, OddValues().size())),
                         [](const auto& testCase) {
                             std::string name =
                                 std::get<0>(testCase.param) + "_" + std::to_string(std::get<1>(testCase.param));
                             // GoogleTest allows only letters, digits and underscores in these
                             // names: "a bought knife" with index 0 becomes "a_bought_knife_0".
                             // The trailing number is the position in OddValues, so 4 means the
                             // text "12".
                             std::replace_if(
                                 name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
