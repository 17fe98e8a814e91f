/*
 * Checks that the shop recognises a bought knife whose name has letters outside ASCII. Each case
 * renames one knife in a copy of the scene data, writes a save that holds the purchase under the
 * upper-case name, and starts a game on both. It then walks from the home screen into the shop
 * scene and compares the catalogue's entry and its copy in the grid with the saved key.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/SceneManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/collection/CharacterHandler.h"
#include "game/collection/CharacterInfo.h"
#include "game/collection/CharacterManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
bool InScene(const std::string& name) { return SceneManager::GetActiveScene().name() == name; }

bool OnHomeScreen() {
    return InScene("knifegame") && UIManagerKnife::Instance() &&
           UIManagerKnife::Instance()->HomeScreenUI->activeInHierarchy() && GameManagerKnife::Instance() &&
           GameManagerKnife::Instance()->GameState() == GameState::Prepare;
}

// Grid children stand in catalogue order, so one index serves for both; it must be below the
// number of children.
CharacterInfo* GridEntry(int index) {
    Transform* grid = CharacterHandler::Instance()->contentGrid->transform();
    return grid->GetChild(index)->gameObject()->GetComponent<CharacterInfo>();
}
}  // namespace

// The real scene data with knives renamed as a translated catalogue would name them, and a
// save that holds them bought under their names' upper case.
class KnifeNames : public GameScenario, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(KnifeNames, BoughtKnifeWithANameOutsideAsciiShowsUnlockedInTheShop) {
    const auto [name, savedKey] = GetParam();
    // A copy, because the loaded data is shared by every test in the process and a rename there
    // would leak into them.
    SceneData data = RealSceneData();
    constexpr int renamed = 1;  // a knife that must be bought
    // A free knife could show as unlocked without the save being read, and the test would prove
    // nothing.
    ASSERT_FALSE(data.knives.at(renamed).isFree);
    data.knives[renamed].characterName = name;

    game.reset();
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // next game starts on the folder.
    std::ofstream(folder / "prefs.json") << nlohmann::json{{savedKey, 1}}.dump();
    game = std::make_unique<HeadlessGame>(folder, data, false, 7, screen);
    ASSERT_TRUE(game->RunUntil(OnHomeScreen, 300));
    UiProbe::Tap(*game, "Canvas/Home/Home page/Shop");
    ASSERT_TRUE(game->RunUntil([] { return InScene("Character") && CharacterHandler::Instance(); }, 120));
    game->RunFrames(2);

    // The catalogue's own entry dresses the grid's first frame, before the copies start.
    auto* dressing = CharacterManager::Instance()->characters.at(renamed)->GetComponent<CharacterInfo>();
    EXPECT_EQ(dressing->characterName, savedKey);
    EXPECT_EQ(dressing->txt->text, "Unlocked");

    CharacterInfo* entry = GridEntry(renamed);
    EXPECT_EQ(entry->characterName, savedKey);
    EXPECT_TRUE(entry->IsUnlocked());
    EXPECT_EQ(entry->txt->text, "Unlocked");
    EXPECT_EQ(entry->knifeImg->color, Color::white());
}

// Upper-casing ASCII letters alone would turn "épée" into "éPéE", which misses the saved "ÉPÉE".
// The last pair is plain ASCII and covers the ordinary case.
INSTANTIATE_TEST_SUITE_P(Translated, KnifeNames,
                         ::testing::Values(std::pair{"épée", "ÉPÉE"}, std::pair{"Žabí nůž", "ŽABÍ NŮŽ"},
                                           std::pair{"нож мясника", "НОЖ МЯСНИКА"},
                                           std::pair{"Butter Buddy", "BUTTER BUDDY"}));
