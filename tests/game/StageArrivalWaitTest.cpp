#include <set>
#include <string>
#include <vector>

#include "tests/game/PlaySceneWorld.h"

// A reload of the play scene is built only once the pictures of the stage it prepares have
// arrived; until then the spinner shows and nothing of the next stage is built.
namespace {
class StageArrivalWaitTest : public PlaySceneWorld {
protected:
    static NormalStateConfig Band(int elementNo, int minState, int maxState, const std::string& picture) {
        NormalStateConfig row = NormalRow(elementNo, minState, maxState);
        row.NormalSprite = picture;
        row.BrokenPiece_normal = {picture + "_piece_0", picture + "_piece_1"};
        return row;
    }

    static BossStateConfig Boss(int finishedState) {
        BossStateConfig row = BossRow(finishedState);
        row.BossSprite = "boss_" + std::to_string(finishedState);
        return row;
    }

    void SetUp() override {
        PlaySceneWorld::SetUp();
        normalRows = {Band(0, 1, 3, "near"), Band(1, 3, 8, "far"), Band(2, 8, 40, "farther")};
        bossRows = {Boss(5), Boss(20)};
        pictureArrived = [this](const std::string& name) {
            asked.push_back(name);
            return arrived.count(name) > 0;
        };
        spinner = GameObject::Create("Spinner");
        spinner->SetActive(false);
        Object::DontDestroyOnLoad(spinner.get());
        arrivalSpinner = spinner;
    }

    // The play scene's own reload after a stage, as the screens ask for it.
    void ReloadAfter(bool won) {
        RunFrames(1);
        if (won) manager->FinishState();
        else manager->GameOver();
        manager->LoadScene(playScene, 0);
    }

    void Arrive(const std::string& picture) {
        arrived.insert(picture);
        arrived.insert(picture + "_piece_0");
        arrived.insert(picture + "_piece_1");
    }

    std::set<std::string> arrived;
    std::vector<std::string> asked;
    Ref<GameObject> spinner;
};

TEST_F(StageArrivalWaitTest, AStageWithoutItsPicturesWaitsUnderTheSpinnerAndStartsOnceAllHaveArrived) {
    Arrive("near");
    SkipFirstStart();
    Load();
    ReloadAfter(true);
    RunFrames(3);
    ASSERT_EQ(loads, 2) << "stage 2 is of the band that is here";
    EXPECT_FALSE(spinner->activeSelf());

    ReloadAfter(true);
    RunFrames(10);
    EXPECT_EQ(loads, 2) << "stage 3's band has not arrived";
    EXPECT_EQ(Stage(), 2);
    EXPECT_TRUE(spinner->activeSelf());

    arrived.insert("far");
    RunFrames(5);
    EXPECT_EQ(loads, 2) << "its pieces have not arrived yet";

    Arrive("far");
    RunFrames(2);
    EXPECT_EQ(loads, 3);
    EXPECT_EQ(Stage(), 3);
}

// A load that came another way (the shop's Back loads the play scene at once) prepares nothing
// while the pictures are missing: it waits under the spinner and loads again once they are in.
TEST_F(StageArrivalWaitTest, ALoadThatDidNotWaitWaitsUnderTheSpinnerAndLoadsAgain) {
    Arrive("near");
    SkipFirstStart();
    Store().SetInt("STATE_SAVED_POINT", 3);
    Load();
    RunFrames(10);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Stage(), 0) << "no stage is prepared";
    EXPECT_TRUE(spinner->activeSelf());

    Arrive("far");
    RunFrames(3);
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(Stage(), 3);
}

// The pictures waited for are those of the stage the load then prepares, whatever comes next:
// the next stage, a boss, the saved point after a game over, the next band.
TEST_F(StageArrivalWaitTest, ThePicturesWaitedForAreThoseOfTheStageThenPrepared) {
    for (const char* picture : {"near", "far", "farther"}) Arrive(picture);
    arrived.insert("boss_5");
    arrived.insert("boss_20");
    const std::vector<bool> wins{true, true, true, true, true, false, true, true, true, true, true, true, true};
    SkipFirstStart();
    Load();
    for (size_t i = 0; i < wins.size(); ++i) {
        ReloadAfter(wins[i]);
        asked.clear();
        RunFrames(2);
        ASSERT_EQ(loads, static_cast<int>(i) + 2) << "step " << i;
        std::set<std::string> expected;
        if (manager->IsBossState()) {
            expected = {"boss_" + std::to_string(Stage())};
        } else {
            for (const NormalStateConfig& row : normalRows)
                if (row.MinState <= Stage() && Stage() < row.MaxState) {
                    expected = {row.NormalSprite};
                    expected.insert(row.BrokenPiece_normal.begin(), row.BrokenPiece_normal.end());
                    break;
                }
        }
        EXPECT_EQ(std::set<std::string>(asked.begin(), asked.end()), expected) << "step " << i << ", stage " << Stage();
    }
}
}  // namespace
