/*
 * Drives SceneDataLoader with a small built-in document that must load, with copies of it spoiled
 * in a chosen place, with malformed texts and with the scene.json of the source tree. LoadError
 * turns the loader's exception into text, so the spoiled cases can compare a message word for
 * word, with its file name, row and field. Fixture parses the built-in text afresh on each call,
 * which keeps one case's change out of the next. The tests on the real file share one loaded copy
 * and check rules that hold across its rows instead of exact values.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>

#include "content/SceneDataError.h"
#include "content/SceneDataLoader.h"
#include "support/CaseName.h"
#include "support/ScratchFolder.h"

namespace {
namespace fs = std::filesystem;

// A complete, valid document that the cases below spoil. Their messages quote its numbers, so a
// change here can alter what they must expect. MaxState is one past the last stage served: row 0
// covers stages 1 to 5 and row 1 stages 6 to 10, which just reaches the last boss at stage 10. The
// second boss has 6 apples, 5 knives and 5 obstacles, exactly the 16 that the rim holds, so a
// single extra apple is too many.
const char* const fixtureText = R"({
  "tuning": {"knifeUpSpeed": 30, "knifeDelayTime": 0.1, "knifeDisableColor": [0.2, 0.2, 0.2, 0.5],
             "knifeEnableColor": [1, 1, 1, 1], "testingState": 0, "targetPosition": [0, 2.2],
             "targetRadius": 2, "minRotatingAngle": 50, "maxRotatingAngle": 360, "brokenPieceCount": 2,
             "pageDotCount": 5, "curtainColor": [0, 0, 0, 1], "storeWebHost": "store.example.org",
             "shopLockedColor": [0, 0, 0, 1], "shopUnlockedColor": [1, 1, 1, 0.5]},
  "economy": {"initialCoins": 25, "rewardHours": 0, "rewardMinutes": 30, "rewardSeconds": 15, "minRewardValue": 10,
              "maxRewardValue": 20},
  "normalStates": [
    {"NormalSprite": "target", "BrokenPiece_normal": ["piece_a", "piece_b"], "clockVise": true,
     "antiClockVise": false, "elementNo": 0, "MinState": 1, "MaxState": 6, "MinKnifeNumber": 5,
     "MaxKnifeNumber": 7, "MinTargetRotatingSpeed": 60, "MaxTargetRotatingSpeed": 80, "CoinFrequency": 0.5,
     "minCoinNumber": 1, "maxCoinNumber": 3, "StaticKnifeFrequency": 0.3, "minStaticKnifeNumber": 1,
     "maxStaticKnifeNumber": 4, "ObstacleFrequency": 0.2, "minObstacleNumber": 1, "maxObstacleNumber": 10,
     "LerpTypes": ["Liner", 3]},
    {"NormalSprite": "target", "BrokenPiece_normal": [], "clockVise": true, "antiClockVise": true,
     "elementNo": 1, "MinState": 6, "MaxState": 11, "MinKnifeNumber": 7, "MaxKnifeNumber": 7,
     "MinTargetRotatingSpeed": 90, "MaxTargetRotatingSpeed": 120, "CoinFrequency": 1, "minCoinNumber": 2,
     "maxCoinNumber": 4, "StaticKnifeFrequency": 0, "minStaticKnifeNumber": 1, "maxStaticKnifeNumber": 1,
     "ObstacleFrequency": 0, "minObstacleNumber": 1, "maxObstacleNumber": 1, "LerpTypes": ["EaseInOutQuint"]}
  ],
  "bossStates": [
    {"BossSprite": "boss_00", "BossName": "Old Stump", "FinishedState": 5, "KnifeNumber": 7,
     "MinRotatingSpeed": 100, "MaxRotatingSpeed": 130, "CoinNumber": 1, "StaticKnifeNumber": 0,
     "ObstacleNumber": 0, "LerpTypes": ["EaseInOutQuad"]},
    {"BossSprite": "boss_01", "BossName": "Cheese Wheel", "FinishedState": 10, "KnifeNumber": 8,
     "MinRotatingSpeed": 110, "MaxRotatingSpeed": 150, "CoinNumber": 6, "StaticKnifeNumber": 5,
     "ObstacleNumber": 5, "LerpTypes": [12]}
  ],
  "knives": [
    {"characterName": "Old Faithful", "characterPrice": 0, "isFree": true, "picture": "knife_00"},
    {"characterName": "Fern Leaf", "characterPrice": 50, "isFree": false, "picture": "knife_01"}
  ],
  "sounds": {"background": "music_loop", "button": "button_click", "throwKnife": "knife_throw",
             "hitTarget": "knife_hit", "hitCoin": "apple_hit", "finishState": "stage_finish",
             "bossExplode": "boss_explosion", "gameOver": "knife_fail", "unlock": "unlock",
             "rewarded": "", "tick": "countdown_tick"},
  "sceneClips": {"continueCountdown": "countdown_tick", "settingsClick": "button_click", "settingsMusic": "music_loop",
                 "lastKnife": "last_knife", "stageClear": "stage_clear", "bossEntrance": "boss_entrance",
                 "bossDefeat": "boss_defeat", "bossMusic": "boss_loop", "firstStageCleared": "first_stage",
                 "firstBossBeaten": "first_boss", "fifthBoss": "fifth_boss", "newBest": "new_best",
                 "newKnife": "new_knife"},
  "particlePresets": {
    "hitSparks": {"picture": "spark", "burstCount": 14, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 140, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "appleBurst": {"picture": "drop", "burstCount": 16, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "bossExplosion": {"picture": "chip", "burstCount": 48, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "unlockBurst": {"picture": "star", "burstCount": 40, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "bounceSparks": {"picture": "star", "burstCount": 18, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "breakCrumbs": {"picture": "star", "burstCount": 18, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "appleJuice": {"picture": "star", "burstCount": 18, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360},
    "breakStars": {"picture": "star", "burstCount": 18, "startLifetime": 0.6, "startLifetimeMultiplier": 1,
                 "startSpeedMin": 2, "startSpeedMax": 6, "spreadAngle": 360, "gravity": 9, "startColor": [1, 0.5, 0.25, 1],
                 "endColor": [1, 1, 1, 0], "startSize": 0.3, "endSize": 0.1, "spinSpeedMax": 360}
  },
  "skies": {"bands": [{"sky": [1, 1, 1, 1], "hills": [1, 1, 1, 1]}, {"sky": [0.8, 0.9, 1, 1], "hills": [0.7, 0.8, 1, 1]}],
            "boss": {"sky": [0.6, 0.4, 0.4, 1], "hills": [0.4, 0.3, 0.3, 1]}}
})";

// Returns a new document each time, so a caller may change it freely. The parse throws if the text
// above stops being valid JSON, and the tests that call this then fail before they reach the
// loader.
nlohmann::json Fixture() { return nlohmann::json::parse(fixtureText); }

// Catches SceneDataError alone. An exception of another type, such as one from the JSON library
// that the loader let through, escapes to gtest and fails the test, so each use also checks that
// the loader reports problems in its own type.
std::string LoadError(const std::string& text, const std::string& fileName) {
    try {
        SceneDataLoader::LoadText(text, fileName);
    } catch (const SceneDataError& error) {
        return error.what();
    }
    // A text that loads by mistake gives this instead of an empty string, so the failed comparison
    // says plainly what happened.
    return "(loaded without error)";
}

// One broken field of the fixture and the message it must give.
struct BrokenVariant {
    // A JSON pointer into the fixture: "/bossStates/0/KnifeNumber" is that field of the first boss
    // row. A last name that the fixture lacks adds a field, which is how the unknown-field cases
    // are made. Just the address is kept, so the text must outlive the tests, as a literal does.
    const char* pointer;
    nlohmann::json value;  // a discarded value means: remove the field
    // The full text of the error, compared for equality and not searched for a part, so any
    // rewording in the loader must be repeated here.
    const char* message;
};

// A discarded value is no JSON value at all, so it can mark a removal without taking null, or
// anything else a field might hold, away from the cases.
const nlohmann::json removed = nlohmann::json(nlohmann::json::value_t::discarded);

// What gtest shows of a failing case: the field and the value put there.
void PrintTo(const BrokenVariant& variant, std::ostream* out) {
    *out << variant.pointer << " = " << (variant.value.is_discarded() ? "(removed)" : variant.value.dump());
}

// Adds nothing to the gtest base class and just ties the suite to its parameter type. Each
// BrokenVariant becomes a test of its own, so one wrong message does not hide the others.
class SceneDataBrokenVariantTest : public ::testing::TestWithParam<BrokenVariant> {};
}  // namespace

// Shows that the unspoiled fixture loads. The broken cases lean on this: their message can be put
// down to the spoiled field only while everything around it is accepted.
TEST(SceneDataLoaderTest, FixtureLoadsWithCurvesByNameOrNumberAndUnplayedClipLeftEmpty) {
    const SceneData data = SceneDataLoader::LoadText(fixtureText, "fixture.json");
    // ASSERT and not EXPECT, because the lines after it index rows 0 and 1, and reading past the
    // end of the vector would be undefined.
    ASSERT_EQ(data.normalStates.size(), 2u);
    // The row lists "Liner" and 3, so a name and a number may stand side by side in one list, and
    // 3 must come out as EaseInOutQuad.
    EXPECT_EQ(data.normalStates[0].LerpTypes, (std::vector<LerpType>{LerpType::Liner, LerpType::EaseInOutQuad}));
    EXPECT_EQ(data.normalStates[0].BrokenPiece_normal, (std::vector<std::string>{"piece_a", "piece_b"}));
    EXPECT_EQ(data.normalStates[1].MaxState, 11);
    EXPECT_FLOAT_EQ(data.normalStates[0].CoinFrequency, 0.5f);
    // Here the file holds the number 12, the highest a curve may have, while the second normal row
    // gives the same curve by its name.
    EXPECT_EQ(data.bossStates[1].LerpTypes, (std::vector<LerpType>{LerpType::EaseInOutQuint}));
    EXPECT_EQ(data.bossStates[1].BossName, "Cheese Wheel");
    EXPECT_EQ(data.knives[1].characterPrice, 50);
    EXPECT_EQ(data.sounds.gameOver, "knife_fail");
    // An empty clip name is kept for this entry, whereas an empty throwKnife is an error in the
    // cases below. Which sounds may be empty is decided entry by entry.
    EXPECT_EQ(data.sounds.rewarded, "");
    // 2.2 has no exact binary form, so the comparison allows the few last-place steps that
    // EXPECT_FLOAT_EQ accepts instead of asking for identical bits.
    EXPECT_FLOAT_EQ(data.tuning.targetPosition[1], 2.2f);
    EXPECT_EQ(data.tuning.brokenPieceCount, 2);
    EXPECT_EQ(data.tuning.storeWebHost, "store.example.org");
    // The fourth number is the only one of this colour that is not 1, so a loader that dropped or
    // moved it would be noticed.
    EXPECT_FLOAT_EQ(data.tuning.shopUnlockedColor[3], 0.5f);
    EXPECT_EQ(data.economy.initialCoins, 25);
    // Hours, minutes and seconds are 0, 30 and 15 in the fixture. As they all differ, two of them
    // swapped in the loader would show here.
    EXPECT_EQ(data.economy.rewardMinutes, 30);
    EXPECT_EQ(data.economy.rewardSeconds, 15);
    EXPECT_EQ(data.economy.maxRewardValue, 20);
    EXPECT_EQ(data.particles.hitSparks.picture, "spark");
    EXPECT_EQ(data.particles.hitSparks.burstCount, 14);
    EXPECT_FLOAT_EQ(data.particles.hitSparks.spreadAngle, 140.0f);
    // No other preset of the fixture has a burst of 40, so this fails if unlockBurst is filled
    // from a neighbour's entry.
    EXPECT_EQ(data.particles.unlockBurst.burstCount, 40);
    // The colour is 1, 0.5, 0.25, 1, and index 2 holds a value found at no other index, which pins
    // the order of the components.
    EXPECT_FLOAT_EQ(data.particles.bossExplosion.startColor[2], 0.25f);
}

// Spoils one place of a fresh fixture, writes the document back to text and compares the loader's
// message with the expected one. The loader stops at one problem, so a value that breaks two rules
// also fixes which rule is checked first. MinKnifeNumber 16 in the second row is above both the
// limit of 15 and that row's MaxKnifeNumber 7, and the message must speak of the 15.
TEST_P(SceneDataBrokenVariantTest, NamesFileRowAndField) {
    const BrokenVariant& variant = GetParam();
    nlohmann::json document = Fixture();
    const nlohmann::json::json_pointer pointer(variant.pointer);
    // A removal needs its own branch, since assigning the marker would leave the field in place
    // and not make it missing.
    if (variant.value.is_discarded()) {
        // Erases by name from the enclosing object. For "/sounds/hitCoin" that is the sounds
        // object and the name hitCoin; for "/tuning" the parent is the whole document. The last
        // part must name a field of an object, because erasing by name from a list throws.
        document[pointer.parent_pointer()].erase(pointer.back());
    } else {
        // Replaces the value if the place exists and creates it if not.
        // "/normalStates/0/LerpTypes/1" changes the second curve of a list, while "/sounds/jump"
        // adds a new field. An index beyond a list's end would fill the gap with nulls, so list
        // indexes should stay within the fixture's rows.
        document[pointer] = variant.value;
    }
    // Going through text takes the spoiled document along the same path as any other input,
    // parsing included. It also settles how numbers look: 1e30 is written as 1e+30, and the
    // messages quote it in that form.
    EXPECT_EQ(LoadError(document.dump(), "data/levels.json"), variant.message);
}

// The cases follow the order of the fixture's sections only loosely, and many sit just past a
// limit, such as 16 against 15 or 60 against 59. For a normal row the rim total counts each
// maximum less one: maxCoinNumber 6 gives 5 apples, 3 knives and 9 obstacles, together 17. For a
// boss the numbers count as they are, so 7 + 5 + 5 is also 17. Setting the last boss to stage 12
// names stage 11, the first one that no row serves.
INSTANTIATE_TEST_SUITE_P(
    Fields, SceneDataBrokenVariantTest,
    ::testing::Values(
        // Missing fields, wrong types, misspelt names.
        BrokenVariant{"/normalStates/0/MaxState", removed, "data/levels.json: normalStates[0].MaxState: missing"},
        BrokenVariant{"/tuning", removed, "data/levels.json: tuning: missing"},
        BrokenVariant{"/normalStates/1/clockVise", "yes",
                      "data/levels.json: normalStates[1].clockVise: must be true or false (is a text)"},
        BrokenVariant{
            "/bossStates/0/KnifeNumber", 7.5,
            "data/levels.json: bossStates[0].KnifeNumber: must be a whole number (is a number with a fraction)"},
        BrokenVariant{"/bossStates/0/KnifeNumber", 3000000000LL,
                      "data/levels.json: bossStates[0].KnifeNumber: is out of the 32-bit range (is 3000000000)"},
        BrokenVariant{"/normalStates/0/MinKnifeNumbr", 3,
                      "data/levels.json: normalStates[0].MinKnifeNumbr: unknown field"},
        BrokenVariant{"/normalStates/1", nlohmann::json::array(),
                      "data/levels.json: normalStates[1]: must be an object (is a list)"},
        BrokenVariant{
            "/tuning/targetPosition", {1.0}, "data/levels.json: tuning.targetPosition: must hold 2 numbers (holds 1)"},
        // Normal rows.
        BrokenVariant{"/normalStates/1/MinKnifeNumber", 0,
                      "data/levels.json: normalStates[1].MinKnifeNumber: must be at least 1 (is 0)"},
        BrokenVariant{
            "/normalStates/0/MinKnifeNumber", 8,
            "data/levels.json: normalStates[0].MinKnifeNumber: must not be greater than MaxKnifeNumber 7 (is 8)"},
        BrokenVariant{"/normalStates/1/elementNo", 0,
                      "data/levels.json: normalStates[1].elementNo: must equal the row's index 1 (is 0)"},
        BrokenVariant{"/normalStates/1/MaxState", 6,
                      "data/levels.json: normalStates[1].MaxState: must be greater than MinState 6, or the row serves "
                      "no stage (is 6)"},
        BrokenVariant{
            "/normalStates/1/MaxState", 10,
            "data/levels.json: normalStates: no row serves stage 10 (every stage from 1 to 10 must be served)"},
        BrokenVariant{"/normalStates/0/MinTargetRotatingSpeed", 0,
                      "data/levels.json: normalStates[0].MinTargetRotatingSpeed: must be at least 20 (is 0)"},
        BrokenVariant{"/normalStates/0/CoinFrequency", 1.5,
                      "data/levels.json: normalStates[0].CoinFrequency: must be from 0 to 1 (is 1.5)"},
        BrokenVariant{"/normalStates/0/maxCoinNumber", 6,
                      "data/levels.json: normalStates[0]: up to 17 apples, stage-start knives and obstacles, but the "
                      "rim holds 16"},
        BrokenVariant{"/normalStates/1/LerpTypes", nlohmann::json::array(),
                      "data/levels.json: normalStates[1].LerpTypes: must hold at least one curve"},
        BrokenVariant{"/normalStates/0/LerpTypes/1", 13,
                      "data/levels.json: normalStates[0].LerpTypes[1]: must be a curve number from 0 to 12 (is 13)"},
        BrokenVariant{"/normalStates/0/LerpTypes/0", "EaseOutBounce",
                      "data/levels.json: normalStates[0].LerpTypes[0]: unknown curve \"EaseOutBounce\""},
        BrokenVariant{"/normalStates/0/NormalSprite", "../target",
                      "data/levels.json: normalStates[0].NormalSprite: must be a name of letters, digits, '_' and '-' "
                      "(is \"../target\")"},
        BrokenVariant{
            "/tuning/brokenPieceCount", 1,
            "data/levels.json: normalStates[0].BrokenPiece_normal: holds 2 pictures but the target has 1 pieces"},
        // Boss rows.
        BrokenVariant{"/bossStates", nlohmann::json::array(),
                      "data/levels.json: bossStates: must have at least one row"},
        BrokenVariant{
            "/bossStates/1/BossSprite", "",
            "data/levels.json: bossStates[1].BossSprite: must be a name of letters, digits, '_' and '-' (is \"\")"},
        BrokenVariant{"/bossStates/0/BossName", "", "data/levels.json: bossStates[0].BossName: must not be empty"},
        BrokenVariant{"/bossStates/1/BossName", "Old Stump",
                      "data/levels.json: bossStates[1].BossName: \"Old Stump\" is already the name of bossStates[0]"},
        BrokenVariant{"/bossStates/0/FinishedState", 0,
                      "data/levels.json: bossStates[0].FinishedState: must be at least 1 (is 0)"},
        BrokenVariant{
            "/bossStates/1/FinishedState", 5,
            "data/levels.json: bossStates[1].FinishedState: must be greater than the previous row's 5 (is 5)"},
        BrokenVariant{
            "/bossStates/1/FinishedState", 12,
            "data/levels.json: normalStates: no row serves stage 11 (every stage from 1 to 12 must be served)"},
        BrokenVariant{
            "/bossStates/1/FinishedState", 999,
            "data/levels.json: normalStates: no row serves stage 11 (every stage from 1 to 999 must be served)"},
        BrokenVariant{"/bossStates/0/KnifeNumber", 0,
                      "data/levels.json: bossStates[0].KnifeNumber: must be at least 1 (is 0)"},
        BrokenVariant{"/bossStates/0/MaxRotatingSpeed", 401,
                      "data/levels.json: bossStates[0].MaxRotatingSpeed: must be at most 400 (is 401)"},
        BrokenVariant{
            "/bossStates/1/CoinNumber", 7,
            "data/levels.json: bossStates[1]: up to 17 apples, stage-start knives and obstacles, but the rim holds 16"},
        BrokenVariant{"/bossStates/0/LerpTypes", nlohmann::json::array(),
                      "data/levels.json: bossStates[0].LerpTypes: must hold at least one curve"},
        // Catalogue.
        BrokenVariant{"/knives", nlohmann::json::array(), "data/levels.json: knives: must have at least one knife"},
        BrokenVariant{"/knives/1/characterName", "old FAITHFUL",
                      "data/levels.json: knives[1].characterName: \"old FAITHFUL\" has the same upper-cased name as an "
                      "earlier knife"},
        BrokenVariant{
            "/knives/1/characterName", "HighestState",
            "data/levels.json: knives[1].characterName: \"HighestState\" would overwrite the saved value HIGHESTSTATE"},
        BrokenVariant{"/knives/0/characterName", "", "data/levels.json: knives[0].characterName: must not be empty"},
        BrokenVariant{"/knives/1/characterPrice", -5,
                      "data/levels.json: knives[1].characterPrice: must be at least 0 (is -5)"},
        BrokenVariant{
            "/knives/1/picture", "knife 01",
            "data/levels.json: knives[1].picture: must be a name of letters, digits, '_' and '-' (is \"knife 01\")"},
        // Sounds.
        BrokenVariant{"/sounds/throwKnife", "",
                      "data/levels.json: sounds.throwKnife: must name a clip: the game plays this entry"},
        BrokenVariant{"/sounds/hitCoin", removed, "data/levels.json: sounds.hitCoin: missing"},
        BrokenVariant{"/sounds/jump", "jump", "data/levels.json: sounds.jump: unknown field"},
        BrokenVariant{
            "/sceneClips/continueCountdown", "",
            "data/levels.json: sceneClips.continueCountdown: must be a name of letters, digits, '_' and '-' (is \"\")"},
        // Tuning.
        // Particle presets.
        BrokenVariant{"/particlePresets/unlockBurst", removed,
                      "data/levels.json: particlePresets.unlockBurst: missing"},
        BrokenVariant{"/particlePresets/sparkles", nlohmann::json::object(),
                      "data/levels.json: particlePresets.sparkles: unknown field"},
        BrokenVariant{"/particlePresets/hitSparks/burstCount", 100000000,
                      "data/levels.json: particlePresets.hitSparks.burstCount: must be at most 256 (is 100000000)"},
        BrokenVariant{"/particlePresets/appleBurst/burstCount", 0,
                      "data/levels.json: particlePresets.appleBurst.burstCount: must be at least 1 (is 0)"},
        BrokenVariant{
            "/particlePresets/bossExplosion/startLifetime", 1e30,
            "data/levels.json: particlePresets.bossExplosion.startLifetime: must be from 0.05 to 5 (is 1e+30)"},
        BrokenVariant{"/particlePresets/unlockBurst/startSpeedMin", 7,
                      "data/levels.json: particlePresets.unlockBurst.startSpeedMin: must not be greater than "
                      "startSpeedMax 6 (is 7)"},
        BrokenVariant{"/particlePresets/hitSparks/endColor/3", -0.5,
                      "data/levels.json: particlePresets.hitSparks.endColor[3]: must be from 0 to 1 (is -0.5)"},
        BrokenVariant{"/particlePresets/hitSparks/picture", "../spark",
                      "data/levels.json: particlePresets.hitSparks.picture: must be a name of letters, digits, '_' "
                      "and '-' (is \"../spark\")"},
        BrokenVariant{"/particlePresets/appleBurst/spreadAngle", 400,
                      "data/levels.json: particlePresets.appleBurst.spreadAngle: must be from 0 to 360 (is 400)"},
        // Tuning: each value within what plays.
        BrokenVariant{"/tuning/knifeUpSpeed", 1e-30,
                      "data/levels.json: tuning.knifeUpSpeed: must be from 5 to 120 (is 1e-30)"},
        BrokenVariant{"/tuning/knifeUpSpeed", 121,
                      "data/levels.json: tuning.knifeUpSpeed: must be from 5 to 120 (is 121)"},
        BrokenVariant{"/tuning/knifeDelayTime", -0.1,
                      "data/levels.json: tuning.knifeDelayTime: must be from 0.01 to 1 (is -0.1)"},
        BrokenVariant{"/tuning/knifeDelayTime", 1e30,
                      "data/levels.json: tuning.knifeDelayTime: must be from 0.01 to 1 (is 1e+30)"},
        BrokenVariant{"/tuning/targetRadius", 1e30,
                      "data/levels.json: tuning.targetRadius: must be from 1.8 to 2 (is 1e+30)"},
        BrokenVariant{"/tuning/targetRadius", 0.1,
                      "data/levels.json: tuning.targetRadius: must be from 1.8 to 2 (is 0.1)"},
        BrokenVariant{"/tuning/targetPosition/0", 1e30,
                      "data/levels.json: tuning.targetPosition[0]: must be from -1 to 1 (is 1e+30)"},
        BrokenVariant{"/tuning/targetPosition/0", -1.1,
                      "data/levels.json: tuning.targetPosition[0]: must be from -1 to 1 (is -1.1)"},
        BrokenVariant{"/tuning/targetPosition/1", 1e30,
                      "data/levels.json: tuning.targetPosition[1]: must be from 2 to 6 (is 1e+30)"},
        BrokenVariant{"/tuning/targetPosition/1", 1.5,
                      "data/levels.json: tuning.targetPosition[1]: must be from 2 to 6 (is 1.5)"},
        BrokenVariant{"/tuning/minRotatingAngle", 0,
                      "data/levels.json: tuning.minRotatingAngle: must be at least 1 (is 0)"},
        BrokenVariant{"/tuning/maxRotatingAngle", 3601,
                      "data/levels.json: tuning.maxRotatingAngle: must be at most 3600 (is 3601)"},
        BrokenVariant{
            "/tuning/maxRotatingAngle", 40,
            "data/levels.json: tuning.minRotatingAngle: must not be greater than maxRotatingAngle 40 (is 50)"},
        BrokenVariant{"/tuning/knifeEnableColor/3", 2,
                      "data/levels.json: tuning.knifeEnableColor[3]: must be from 0 to 1 (is 2)"},
        BrokenVariant{"/tuning/testingState", -1, "data/levels.json: tuning.testingState: must be at least 0 (is -1)"},
        // Counts: no more than the screens can show.
        BrokenVariant{"/tuning/brokenPieceCount", 100000000,
                      "data/levels.json: tuning.brokenPieceCount: must be at most 16 (is 100000000)"},
        BrokenVariant{"/tuning/brokenPieceCount", -1,
                      "data/levels.json: tuning.brokenPieceCount: must be at least 0 (is -1)"},
        BrokenVariant{"/tuning/pageDotCount", 100000000,
                      "data/levels.json: tuning.pageDotCount: must be at most 15 (is 100000000)"},
        BrokenVariant{"/tuning/pageDotCount", 0, "data/levels.json: tuning.pageDotCount: must be at least 1 (is 0)"},
        BrokenVariant{"/bossStates/1/KnifeNumber", 100000000,
                      "data/levels.json: bossStates[1].KnifeNumber: must be at most 15 (is 100000000)"},
        BrokenVariant{"/normalStates/0/MaxKnifeNumber", 16,
                      "data/levels.json: normalStates[0].MaxKnifeNumber: must be at most 15 (is 16)"},
        BrokenVariant{"/normalStates/1/MinKnifeNumber", 16,
                      "data/levels.json: normalStates[1].MinKnifeNumber: must be at most 15 (is 16)"},
        BrokenVariant{"/normalStates/0/maxStaticKnifeNumber", 11,
                      "data/levels.json: normalStates[0].maxStaticKnifeNumber: must be at most 10 (is 11)"},
        BrokenVariant{"/normalStates/0/maxObstacleNumber", 11,
                      "data/levels.json: normalStates[0].maxObstacleNumber: must be at most 10 (is 11)"},
        BrokenVariant{"/normalStates/1/maxCoinNumber", 18,
                      "data/levels.json: normalStates[1].maxCoinNumber: must be at most 17 (is 18)"},
        BrokenVariant{"/bossStates/1/StaticKnifeNumber", 11,
                      "data/levels.json: bossStates[1].StaticKnifeNumber: must be at most 10 (is 11)"},
        BrokenVariant{"/bossStates/1/FinishedState", 1000,
                      "data/levels.json: bossStates[1].FinishedState: must be at most 999 (is 1000)"},
        BrokenVariant{"/normalStates/1/MaxState", 1001,
                      "data/levels.json: normalStates[1].MaxState: must be at most 1000 (is 1001)"},
        BrokenVariant{"/tuning/testingState", 11,
                      "data/levels.json: tuning.testingState: no normal row serves stage 11"},
        BrokenVariant{"/tuning/storeWebHost", "store.example.org/evil?",
                      "data/levels.json: tuning.storeWebHost: must be a host name of letters, digits, '.' and '-' "
                      "(is \"store.example.org/evil?\")"},
        BrokenVariant{"/tuning/shopLockedColor/0", -0.5,
                      "data/levels.json: tuning.shopLockedColor[0]: must be from 0 to 1 (is -0.5)"},
        // The skies: one for each band, colours in range.
        BrokenVariant{"/skies/bands", nlohmann::json::array({{{"sky", {1, 1, 1, 1}}, {"hills", {1, 1, 1, 1}}}}),
                      "data/levels.json: skies.bands: needs a sky for each of the 2 rows of normalStates (has 1)"},
        BrokenVariant{"/skies/bands/0/hills/2", 1.5,
                      "data/levels.json: skies.bands[0].hills[2]: must be from 0 to 1 (is 1.5)"},
        BrokenVariant{"/skies/boss/sky", removed, "data/levels.json: skies.boss.sky: missing"},
        BrokenVariant{"/skies/boss/stars", 1, "data/levels.json: skies.boss.stars: unknown field"},
        BrokenVariant{"/sceneClips/newKnife", removed, "data/levels.json: sceneClips.newKnife: missing"},
        // The wallet and the daily gift.
        BrokenVariant{"/economy/rewardHours", removed, "data/levels.json: economy.rewardHours: missing"},
        BrokenVariant{"/economy/initialCoins", -1,
                      "data/levels.json: economy.initialCoins: must be at least 0 (is -1)"},
        BrokenVariant{"/economy/rewardHours", 8785,
                      "data/levels.json: economy.rewardHours: must be at most 8784 (is 8785)"},
        BrokenVariant{"/economy/rewardMinutes", 60,
                      "data/levels.json: economy.rewardMinutes: must be at most 59 (is 60)"},
        BrokenVariant{"/economy/rewardSeconds", -5,
                      "data/levels.json: economy.rewardSeconds: must be at least 0 (is -5)"},
        BrokenVariant{"/economy/maxRewardValue", 2147483647,
                      "data/levels.json: economy.maxRewardValue: must be at most 1000000 (is 2147483647)"},
        BrokenVariant{"/economy/minRewardValue", 21,
                      "data/levels.json: economy.minRewardValue: must not be greater than maxRewardValue 20 (is 21)"}),
    [](const ::testing::TestParamInfo<BrokenVariant>& testCase) {
        // Test names must be unique within a suite, and pointers repeat: "/tuning/knifeUpSpeed" is
        // spoiled once with 1e-30 and once with 121. The index is therefore passed along with the
        // pointer.
        return CaseName(testCase.index, testCase.param.pointer);
    });

// Covers texts that fail before any field is looked at: broken syntax, an empty text, a top level
// of the wrong kind, a repeated field and a number too large to hold.
TEST(SceneDataLoaderTest, MalformedJsonNamesTheFileAndThePlace) {
    // The doubled comma is on the second line. The text also ends with its braces open, but the
    // parser stops at the first error, so the place reported must be the comma's.
    const std::string message = LoadError("{\n  \"tuning\": {\"knifeUpSpeed\": 30,,\n", "data/scene.json");
    // Searching backwards from position 0 can match only at the very start, so a result of 0 means
    // that the message begins with this text. The parser's own wording after it is left open.
    EXPECT_EQ(message.rfind("data/scene.json: not valid JSON: ", 0), 0u) << message;
    EXPECT_NE(message.find("line 2"), std::string::npos) << message;
    // An empty text is not an empty document. It counts as a syntax error and must still name the
    // file.
    EXPECT_EQ(LoadError("", "empty.json").rfind("empty.json: not valid JSON: ", 0), 0u);
    // This is valid JSON, so the complaint is about its kind and not its syntax.
    EXPECT_EQ(LoadError("[1, 2]", "list.json"), "list.json: top level: must be an object (is a list)");
    // The JSON library by default keeps one of two equal names and says nothing, so the loader has
    // to notice the repeat itself. The field "a" is unknown in tuning, yet the message is about
    // "b", which shows that repeats are reported before fields are checked.
    EXPECT_EQ(LoadError(R"({"tuning": {"a": 1}, "knives": [{"b": 1, "b": 2}]})", "twice.json"),
              "twice.json: field \"b\" appears twice in one object");
    // The largest double is about 1.8e308, so 1e400 cannot be held. The library reports this with
    // a different exception type than a syntax error, and the loader must turn both into a
    // SceneDataError. The top level is a list as well, but the number is met first, during
    // parsing.
    EXPECT_EQ(LoadError("[1e400]", "huge.json"), "huge.json: not valid JSON: number overflow parsing '1e400'");
}

// A huge value of the file is quoted as its first 80 characters, wherever a message quotes one.
TEST(SceneDataLoaderTest, AHugeValueIsQuotedCut) {
    // Long enough that a single uncut quote breaks the limit of 400 bytes checked at the end of
    // each round.
    const std::string huge(100000, 'a');
    // The folder is created but stays empty, so whichever picture the first case looks for cannot
    // be there.
    const fs::path assets = ScratchFolder("huge-value");
    fs::create_directories(assets);
    // Builds a fixture of its own for each call and sets one place in it, so the cases can be
    // listed side by side without affecting each other.
    const auto with = [](const std::string& pointer, const nlohmann::json& value) {
        nlohmann::json data = Fixture();
        data[nlohmann::json::json_pointer(pointer)] = value;
        return data;
    };
    // The first knife is named with capital letters and the second with small ones. They differ as
    // written and become equal only when upper-cased, and since the message quotes the second, the
    // expected quote is in small letters.
    nlohmann::json twoKnivesInOne = with("/knives/0/characterName", std::string(100000, 'A'));
    twoKnivesInOne["knives"][1]["characterName"] = huge;
    // The cut is 80 characters and then the ellipsis. Whatever is quoted along with the value
    // counts towards the 80: "art/" leaves room for 76 letters, an opening quote mark for 79, and
    // the digit 1 for 79 zeros. In the cases that append a space or a slash, the offending
    // character lies far behind the cut, so the loader must check the whole value and shorten just
    // the quote.
    const std::string cut = huge.substr(0, 80) + "…";
    // Only the first looks for the picture among the assets.
    const std::pair<std::string, std::string> cases[] = {
        {with("/normalStates/0/NormalSprite", huge).dump(),
         "names \"" + cut + "\", but there is no art/" + huge.substr(0, 76) + "…"},
        {with("/normalStates/0/NormalSprite", huge + " ").dump(), "(is \"" + cut + "\")"},
        {with("/normalStates/0/LerpTypes/0", huge).dump(), "unknown curve \"" + cut + "\""},
        {twoKnivesInOne.dump(), "\"" + cut + "\" has the same upper-cased name"},
        {with("/tuning/" + huge, 1).dump(), "tuning." + cut + ": unknown field"},
        {with("/tuning/storeWebHost", huge + "/").dump(), "(is \"" + cut + "\")"},
        {"{\"tuning\": \"" + huge, "last read: '\"" + huge.substr(0, 79) + "…'"},
        {"[1" + std::string(100000, '0') + "]", "number overflow parsing '1" + std::string(79, '0') + "…'"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const auto& [text, quote] = cases[i];
        // Stays empty if the text loads. The quote is then not found, so a case that raises no
        // error fails without a separate check.
        std::string message;
        try {
            // Since the asset folder is empty, handing it to the other cases too could make a
            // missing picture the reported problem in place of the one each case is about.
            SceneDataLoader::LoadText(text, "data/levels.json", i == 0 ? assets : fs::path());
        } catch (const SceneDataError& error) {
            message = error.what();
        }
        // The output of a failure is cut as well, or one uncut message would put 100000 characters
        // into the test log.
        EXPECT_LT(message.size(), 400u) << message.substr(0, 400);
        // Looks for the quote anywhere in the message, because the words around it differ from
        // case to case.
        EXPECT_NE(message.find(quote), std::string::npos) << message.substr(0, 400);
    }
    // Failed EXPECT checks do not leave the test, so the folder is removed after them too. An
    // ASSERT in the loop would skip this line.
    fs::remove_all(assets);
}

TEST(SceneDataLoaderTest, MissingFileNamesThePath) {
    try {
        SceneDataLoader::LoadFile("/nonexistent/scene.json");
        // Without this line a loader that returned quietly would pass. FAIL records the failure
        // and returns from the test, so the handler below plays no part in it.
        FAIL() << "loaded a missing file";
    } catch (const SceneDataError& error) {
        // Compares the beginning alone, as whatever follows "cannot be opened" is not fixed by
        // this test. The whole message is printed if the beginning is wrong.
        EXPECT_EQ(std::string(error.what()).rfind("/nonexistent/scene.json: cannot be opened", 0), 0u) << error.what();
    }
}

// The shipped tables are the designers' to retune; these are the rules any retune must keep
// (the loader itself already refuses an unreachable or unserved stage).
class ShippedSceneData : public ::testing::Test {
protected:
    // Hands out a const reference, so the tests of this fixture can share the data without one of
    // them changing it for the next.
    static const SceneData& Data() {
        // Loaded on the first call and kept until the program ends. If the load throws, the
        // variable stays uninitialised and the next test tries again, so a file that does not load
        // fails each of these tests with the loader's message. KNIFE_SOURCE_DATA_DIR must expand
        // to a string literal, because it is joined to "/scene.json" at compile time.
        static const SceneData data = SceneDataLoader::LoadFile(KNIFE_SOURCE_DATA_DIR "/scene.json");
        return data;
    }
};

// Reads the catalogue in file order: the position of the first knife matters, while the others may
// be rearranged freely.
TEST_F(ShippedSceneData, TheFirstKnifeIsFreeAndEveryOtherHasItsOwnPictureAndAPrice) {
    const std::vector<KnifeCatalogueEntry>& knives = Data().knives;
    // Taking the front is valid because the loader refuses an empty list of knives.
    EXPECT_TRUE(knives.front().isFree) << "the knife selected on a fresh install must be owned";
    std::set<std::string> pictures;
    for (std::size_t i = 0; i < knives.size(); ++i) {
        // An insert reports false when the picture is already in the set, so two knives with one
        // picture fail at the later of them, and its name is printed.
        EXPECT_TRUE(pictures.insert(knives[i].picture).second) << knives[i].characterName;
        // The loader accepts a price of 0 for any knife, so the rule that a knife which is not
        // free must cost something is kept here alone. A free knife may carry any price.
        if (!knives[i].isFree) {
            EXPECT_GT(knives[i].characterPrice, 0) << knives[i].characterName;
        }
    }
}

// Walks the bosses in file order and measures the gap between neighbours. The loader requires each
// FinishedState to be greater than the one before, so the gaps cannot be negative.
TEST_F(ShippedSceneData, EachBossHasItsOwnLookAndTheDotsCountTheStagesBeforeIt) {
    const SceneData& data = Data();
    std::set<std::string> pictures;
    std::set<std::string> names;
    // Starts at 0 so that the first boss is measured from the beginning of the game. With bosses
    // at stages 5 and 10, the normal stages on the way are 5 - 0 - 1 = 4 and 10 - 5 - 1 = 4, and a
    // row of 5 dots is enough for both.
    int previousBoss = 0;
    for (const BossStateConfig& boss : data.bossStates) {
        // Adds the boss's name to any failure in this round, since the checks themselves print no
        // row.
        SCOPED_TRACE(boss.BossName);
        EXPECT_TRUE(pictures.insert(boss.BossSprite).second);
        EXPECT_TRUE(names.insert(boss.BossName).second);
        // Each normal stage on the way lights one more dot of the row.
        EXPECT_LE(boss.FinishedState - previousBoss - 1, data.tuning.pageDotCount);
        previousBoss = boss.FinishedState;
    }
}

// The opening stretch teaches: up to this stage every row and boss is at least as hard as the
// one before. Later bands vary instead, each its own mix.
constexpr std::int32_t kLastTeachingStage = 60;

// Most of the numbers are lower limits, so stages, rows, bosses and knives can be added without
// touching this test. Taking some away below a limit fails it.
TEST_F(ShippedSceneData, ServesOneHundredAndFiftyStagesInBandsOfTheirOwnWoodWithThirtyBosses) {
    const SceneData& data = Data();
    std::int32_t lastServed = 0;
    std::set<std::string> woods;
    for (const NormalStateConfig& row : data.normalStates) {
        SCOPED_TRACE(row.NormalSprite);
        // MaxState is the first stage that the row no longer serves, so 11 means that stage 10 is
        // its last. Taking the largest over all rows makes the result independent of their order.
        lastServed = std::max(lastServed, row.MaxState - 1);
        // Each row needs a sprite of its own. Two rows that share one fail here even when their
        // pieces and numbers differ.
        EXPECT_TRUE(woods.insert(row.NormalSprite).second);
        for (const std::string& piece : row.BrokenPiece_normal) {
            // A row whose sprite is "target" must have pieces that start with "target_piece_". A
            // row without pieces passes, because the loop has nothing to visit.
            EXPECT_EQ(piece.rfind(row.NormalSprite + "_piece_", 0), 0u) << piece;
        }
    }
    EXPECT_GE(lastServed, 150);
    EXPECT_GE(data.normalStates.size(), 30u);
    EXPECT_GE(data.bossStates.size(), 30u);
    // The last element is also the boss with the highest stage, since the loader accepts them only
    // in rising order. A row added at the end therefore needs a boss on its last stage.
    EXPECT_EQ(data.bossStates.back().FinishedState, lastServed) << "the last band ends with the last boss";
    EXPECT_GE(data.knives.size(), 20u);
}

// Collects what the rows after the teaching stages offer and checks it once at the end. No single
// row has to have everything, but together they must cover it.
TEST_F(ShippedSceneData, LaterBandsVaryWhatTheyAsk) {
    bool oneWay = false, bothWays = false, obstacles = false, stageStartKnives = false;
    std::set<std::vector<LerpType>> curveSets;
    // The start values are the wrong way round on purpose. If no row began after the teaching
    // stages, the spread would be 0 - 1000, and the last check would fail instead of passing on no
    // data.
    std::int32_t slowest = 1000, fastest = 0;
    for (const NormalStateConfig& row : Data().normalStates) {
        // Judged by the row's first stage, so a band that begins at stage 60 or earlier is left
        // out even if it runs on past it.
        if (row.MinState <= kLastTeachingStage) continue;
        // For two booleans, unequal means that exactly one is set. A row that turns both ways
        // counts for the next line instead, and a row with neither counts for none of them.
        oneWay = oneWay || row.clockVise != row.antiClockVise;
        bothWays = bothWays || (row.clockVise && row.antiClockVise);
        // A low chance is not enough: the 0.2 of the built-in fixture would not count, while
        // exactly 0.5 does.
        obstacles = obstacles || row.ObstacleFrequency >= 0.5f;
        stageStartKnives = stageStartKnives || row.StaticKnifeFrequency >= 0.5f;
        // Whole lists are compared, order included, so the same two curves the other way round
        // count as another set.
        curveSets.insert(row.LerpTypes);
        slowest = std::min(slowest, row.MinTargetRotatingSpeed);
        // Both ends use the lower speed limit of a row, so the spread is measured between rows and
        // not within one. Rows starting at 60 and 90 would give 30, short of the 40 required.
        fastest = std::max(fastest, row.MinTargetRotatingSpeed);
    }
    EXPECT_TRUE(oneWay);
    EXPECT_TRUE(bothWays);
    EXPECT_TRUE(obstacles);
    EXPECT_TRUE(stageStartKnives);
    EXPECT_GE(curveSets.size(), 6u);
    EXPECT_GE(fastest - slowest, 40);
}

// Compares each row with the one before it, but only through the teaching stages. The turning
// directions and the final comparison take in the whole table.
TEST_F(ShippedSceneData, DifficultyNeverFallsThroughTheOpeningAndEndsAboveWhereItStarts) {
    const std::vector<NormalStateConfig>& rows = Data().normalStates;
    bool turnsClockwise = false;
    bool turnsAnticlockwise = false;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // These two lines must come before the skip below, so that the first row and the later
        // bands count towards the directions as well.
        turnsClockwise = turnsClockwise || rows[i].clockVise;
        turnsAnticlockwise = turnsAnticlockwise || rows[i].antiClockVise;
        // The first row has no predecessor, and reading index i - 1 for it would run outside the
        // vector.
        if (i == 0 || rows[i].MinState > kLastTeachingStage) continue;
        SCOPED_TRACE(testing::Message() << "normalStates[" << i << "]");
        // Equal values pass, so a row may hold one measure steady while another rises. Only the
        // lower limits of knives and speed are compared; the upper ones are free.
        EXPECT_GE(rows[i].MinKnifeNumber, rows[i - 1].MinKnifeNumber);
        EXPECT_GE(rows[i].MinTargetRotatingSpeed, rows[i - 1].MinTargetRotatingSpeed);
        EXPECT_GE(rows[i].StaticKnifeFrequency, rows[i - 1].StaticKnifeFrequency);
        EXPECT_GE(rows[i].ObstacleFrequency, rows[i - 1].ObstacleFrequency);
    }
    EXPECT_TRUE(turnsClockwise);
    EXPECT_TRUE(turnsAnticlockwise);
    // Adds knives and speed into one rough measure, so a loss in one may be made up by the other.
    // In the built-in fixture it would be 5 + 60 = 65 at the start and 7 + 90 = 97 at the end.
    // Equal sums fail. A loaded table has at least one row, because it needs a boss and every
    // stage up to the last boss must be served.
    EXPECT_GT(rows.back().MinKnifeNumber + rows.back().MinTargetRotatingSpeed,
              rows.front().MinKnifeNumber + rows.front().MinTargetRotatingSpeed);

    const std::vector<BossStateConfig>& bosses = Data().bossStates;
    // The loop can stop at the first boss past the teaching stages because their stages only rise.
    // It starts at 1 so that each boss has one before it.
    for (std::size_t i = 1; i < bosses.size() && bosses[i].FinishedState <= kLastTeachingStage; ++i) {
        SCOPED_TRACE(bosses[i].BossName);
        EXPECT_GE(bosses[i].KnifeNumber, bosses[i - 1].KnifeNumber);
        EXPECT_GE(bosses[i].MinRotatingSpeed, bosses[i - 1].MinRotatingSpeed);
    }
}
