#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>

#include "engine/ui/Text.h"
#include "tests/scenarios/GameScenario.h"
#include "tests/scenarios/UiProbe.h"

namespace {
GameManagerKnife* Manager() { return GameManagerKnife::Instance(); }

int ShownTextsReading(const std::string& words) {
    int shown = 0;
    for (Text* text : Engine::Current().FindObjectsOfType<Text>())
        if (text->text == words) ++shown;
    return shown;
}
}  // namespace

// Between stages the coming stage is named once: "Stage N" over the sky for a normal stage; a
// boss is announced by the game's "BOSS FIGHT" banner alone, with the boss's own name under it.
class StageArrivalScenario : public GameScenario {
protected:
    // Plays on from stage `from` until the boss has been on screen for a while, gathering what
    // the arriving label showed on each kind of stage.
    void PlayToTheBossFrom(int from) {
        game.reset();
        std::ofstream(folder / "prefs.json") << "{\"STATE_SAVED_POINT\": " << from << "}";
        NewRun();
        int bossFrames = 0;
        for (int frame = 0; frame < 6000 && bossFrames < 150; ++frame) {
            game->RunFrames(1);
            if (!Manager()) continue;
            const bool boss = Manager()->IsBossState();
            if (boss) ++bossFrames;
            mostBossFightLabels = std::max(mostBossFightLabels, ShownTextsReading("BOSS FIGHT"));
            RectTransform* name = UiProbe::Find("Canvas/Gameplay/Boss fight/Entering boss");
            if (name && name->gameObject()->activeInHierarchy()) bossNames.insert(name->GetComponent<Text>()->text);
            RectTransform* arriving = UiProbe::Find("Canvas/Feedback/Stage arriving");
            if (arriving && arriving->gameObject()->activeInHierarchy())
                (boss ? onBoss : onNormal).insert(arriving->GetComponent<Text>()->text);
        }
        ASSERT_GE(bossFrames, 150) << "the run reaches the boss";
    }

    int mostBossFightLabels = 0;
    std::set<std::string> onNormal, onBoss, bossNames;
};

TEST_F(StageArrivalScenario, NamesANormalStageAndLeavesTheBossToItsBanner) {
    PlayToTheBossFrom(4);
    EXPECT_EQ(onNormal, (std::set<std::string>{"Stage 5"}));
    EXPECT_TRUE(onBoss.empty()) << *onBoss.begin();
    EXPECT_EQ(mostBossFightLabels, 1) << "\"BOSS FIGHT\" shows once, on the banner";
    EXPECT_EQ(bossNames, (std::set<std::string>{RealSceneData().bossStates.front().BossName}));
}
