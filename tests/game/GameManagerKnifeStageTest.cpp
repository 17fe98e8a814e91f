/*
 * Follows stage numbers, bosses, saved points and knife counts across loads of the play scene. A
 * test fills the level tables and the store, calls Load and reads what the new manager prepared;
 * ending a stage with FinishState or GameOver decides what the next Load finds. The manager goes
 * with its scene, so progress passes from load to load outside it, in static members, the progress
 * object and the store. Tables and saved points therefore have to be set before Load.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/PlaySceneWorld.h"

namespace {
class GameManagerKnifeStageTest : public PlaySceneWorld {
protected:
    std::vector<GameState> announced;
    std::vector<std::string> logLines;

    void SetUp() override {
        PlaySceneWorld::SetUp();
        GameManagerKnife::GameStateChanged.Subscribe([this](GameState s) { announced.push_back(s); });
        // Installed after the base set-up, so this sink is the one in force when the test begins.
        Log::SetSink([this](Log::Level, const std::string& line) { logLines.push_back(line); });
    }

    void TearDown() override {
        // The sink is removed last, so lines logged while the base tears down still reach
        // logLines.
        PlaySceneWorld::TearDown();
        Log::SetSink({});
    }

    bool Logged(const std::string& line) const {
        // The whole line has to match, so a change in the logged wording makes the test fail.
        return std::find(logLines.begin(), logLines.end(), line) != logLines.end();
    }
};

TEST_F(GameManagerKnifeStageTest, FirstLoadPreparesNothingResetsAndReloadsInTheNextFrame) {
    // Left-overs that the first load has to clear: a progress of 7, a page count of 4 and the
    // restart flag.
    progress->AddState(7);
    GameManagerKnife::paggingCount = 4;
    manager->RestartTrue();

    Load();
    Ref<GameManagerKnife> first = manager;
    EXPECT_TRUE(announced.empty()) << "no stage is prepared in the first load";
    EXPECT_EQ(Stage(), 0);
    EXPECT_EQ(GameManagerKnife::paggingCount, 0);
    EXPECT_FALSE(GameManagerKnife::IsRestart());
    EXPECT_EQ(Store().GetInt("_isFistTimeFrameRate", 0), 1);
    EXPECT_EQ(IconCount(), 0);

    RunFrames(2);  // the wait of 0 ends in the next frame, whose load comes one frame later
    ASSERT_EQ(loads, 2) << "the play scene is loaded again";
    EXPECT_FALSE(first) << "the first load's manager went with its scene";
    // The full history over both loads, so a second Prepare would fail here too.
    EXPECT_EQ(announced, std::vector<GameState>{GameState::Prepare});
    EXPECT_EQ(Stage(), 1) << "resumes at the saved point, 1 when absent";
    EXPECT_EQ(manager->knifeCount, 3);
    EXPECT_EQ(IconCount(), 3);
    EXPECT_EQ(manager->dynamicKnifeTemplate->GetComponent<SpriteRenderer>()->sprite, knifePicture)
        << "the thrown knife shows the selected knife";
    RunFrames(5);
    EXPECT_EQ(loads, 2) << "the second load stays";
    EXPECT_EQ(manager->GameState(), GameState::Prepare) << "after the reset the stage waits for Play";
}

TEST_F(GameManagerKnifeStageTest, SecondLoadResumesFromTheSavedPointAndQuitClearsTheFlag) {
    Store().SetInt("STATE_SAVED_POINT", 11);
    Load();
    RunFrames(2);
    ASSERT_EQ(loads, 2);
    EXPECT_EQ(Stage(), 11);

    engine->Shutdown();
    // The default of 1 makes a missing key fail: the 0 must really have been written.
    EXPECT_EQ(Store().GetInt("_isFistTimeFrameRate", 1), 0) << "the next run repeats the reset";
}

TEST_F(GameManagerKnifeStageTest, FlagLeftFromAnInterruptedRunPreparesAtOnceOnTheHomeScreen) {
    SkipFirstStart();
    Load();
    // The flag stands for a reset already done, so this load prepares the stage itself and no
    // second load follows.
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(Stage(), 1);
    RunFrames(3);
    EXPECT_EQ(manager->GameState(), GameState::Prepare) << "IsRestart false: the stage waits for Play";
}

TEST_F(GameManagerKnifeStageTest, EqualDrawBoundsGiveThatBoundAndTheSpeedComesFromTheRow) {
    normalRows = {NormalRow(0, 1, 100, 7)};
    // With the upper bound left out of the draw, 120 is the one whole number between these two
    // bounds.
    normalRows[0].MinTargetRotatingSpeed = 120;
    normalRows[0].MaxTargetRotatingSpeed = 121;
    SkipFirstStart();
    Load();
    EXPECT_EQ(manager->knifeCount, 7);
    EXPECT_EQ(manager->listDynamicKnifeControl.size(), 7u);
    EXPECT_EQ(manager->TargetRotatingSpeed(), 120.0f) << "the upper bound is never drawn";
    EXPECT_EQ(manager->ListLerpType(), std::vector<LerpType>{LerpType::Liner});
    EXPECT_FALSE(manager->IsBossState());
}

// Normal rows 1-5, 5-10, 10-40; bosses after 10 and 20; nothing stored. Each step ends one
// load (a completed stage or a game over) and checks the stage the next load prepares.
TEST_F(GameManagerKnifeStageTest, StagesBossesAndSavedPointsFollowTheLevelTables) {
    // Neighbouring rows share a boundary number: 5 stands in the first and the second row, 10 in
    // the second and the third.
    normalRows = {NormalRow(0, 1, 5), NormalRow(1, 5, 10), NormalRow(2, 10, 40)};
    bossRows = {BossRow(10), BossRow(20)};
    enum class End { Complete, Fail };
    // Says how the current stage ends and what the load after it has to show. The numbers describe
    // the stage that follows, not the one that ended.
    struct Step {
        End end;
        int stage;  // prepared next
        bool boss;
        int savedPoint, bossSavedPoint;
    };
    std::vector<Step> steps;
    // Adds one completed stage for each number in the range: 2 to 10 gives nine steps, the first
    // of which ends stage 1 and expects stage 2.
    auto normalRun = [&](int from, int to, int saved, int boss) {
        for (int s = from; s <= to; ++s) steps.push_back({End::Complete, s, false, saved, boss});
    };
    normalRun(2, 10, 1, 10);
    steps.push_back({End::Complete, 10, true, 1, 10});  // the boss after stage 10 keeps its number
    steps.push_back({End::Fail, 1, false, 1, 10});      // a game over at the first boss resumes at 1
    normalRun(2, 10, 1, 10);
    steps.push_back({End::Complete, 10, true, 1, 10});
    steps.push_back({End::Complete, 11, false, 11, 20});  // beating it moves both saved points
    normalRun(12, 14, 11, 20);
    steps.push_back({End::Fail, 11, false, 11, 20});  // a game over at 14 resumes at 11
    normalRun(12, 20, 11, 20);
    // No boss row follows 20, so beating that boss leaves the saved points at 11 and 20, and the
    // next load meets it again.
    steps.push_back({End::Complete, 20, true, 11, 20});
    steps.push_back({End::Complete, 20, true, 11, 20});  // after the last boss: the same boss again

    SkipFirstStart();
    Load();
    ASSERT_EQ(Stage(), 1);
    ASSERT_EQ(Store().GetInt("BOSS_SAVED_STATE", 0), 10) << "initialised from the first boss row";
    for (size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        RunFrames(1);  // the knife brought up starts before the stage ends
        if (step.end == End::Complete) manager->FinishState();
        else manager->GameOver();
        Load();
        EXPECT_EQ(Stage(), step.stage) << "step " << i;
        EXPECT_EQ(manager->IsBossState(), step.boss) << "step " << i;
        // The key may be absent until a boss has been beaten; the default of 1 matches the stage a
        // run then starts from.
        EXPECT_EQ(Store().GetInt("STATE_SAVED_POINT", 1), step.savedPoint) << "step " << i;
        EXPECT_EQ(Store().GetInt("BOSS_SAVED_STATE", 0), step.bossSavedPoint) << "step " << i;
    }
}

TEST_F(GameManagerKnifeStageTest, BeatingABossLogsItAndResetsThePageCount) {
    bossRows = {BossRow(10), BossRow(20)};
    // A boss saved point of 10 and a progress of 10 lead straight to the boss, without playing the
    // stages before it.
    Store().SetInt("BOSS_SAVED_STATE", 10);
    progress->AddState(10);
    SkipFirstStart();
    logLines.clear();
    Load();
    ASSERT_TRUE(manager->IsBossState());
    RunFrames(1);
    manager->FinishState();
    EXPECT_TRUE(Logged("Boss Deffected!!"));
    EXPECT_EQ(GameManagerKnife::paggingCount, 0);
}

TEST_F(GameManagerKnifeStageTest, BossStageUsesItsRowAndShowsTheBossPage) {
    BossStateConfig boss = BossRow(10, 4);
    // Equal bounds give 250 itself, although the upper bound is otherwise left out of the draw.
    boss.MinRotatingSpeed = boss.MaxRotatingSpeed = 250;
    boss.LerpTypes = {LerpType::EaseInQuad, LerpType::EaseOutQuad};
    bossRows = {boss};
    Store().SetInt("BOSS_SAVED_STATE", 10);
    progress->AddState(10);
    // A value that shows both mistakes: a reset would turn it into 0 and counting the boss as a
    // page into 3.
    GameManagerKnife::paggingCount = 2;
    SkipFirstStart();
    Load();

    ASSERT_TRUE(manager->IsBossState());
    EXPECT_EQ(Stage(), 10) << "a boss has no number of its own";
    EXPECT_EQ(manager->knifeCount, 4);
    EXPECT_EQ(manager->listDynamicKnifeControl.size(), 4u);
    EXPECT_EQ(IconCount(), 4);
    EXPECT_EQ(manager->TargetRotatingSpeed(), 250.0f);
    EXPECT_EQ(manager->ListLerpType(), boss.LerpTypes);
    EXPECT_EQ(hud->stateTxt1->text, "BOSS FIGHT");
    EXPECT_FALSE(manager->PaggingImgPage->activeSelf());
    for (const auto& dot : manager->ActivePaggingImg1) EXPECT_TRUE(dot->activeSelf());
    EXPECT_EQ(GameManagerKnife::paggingCount, 2) << "a boss does not count as a page";
}

TEST_F(GameManagerKnifeStageTest, TestingStateReplaysOneStageAndNeverMeetsABoss) {
    normalRows = {NormalRow(0, 1, 10), NormalRow(1, 10, 40, 5)};
    // The boss sits on the very stage under test and the saved point lies elsewhere, so either
    // would show if it took precedence over testingState.
    bossRows = {BossRow(12)};
    testingState = 12;
    Store().SetInt("STATE_SAVED_POINT", 3);
    SkipFirstStart();
    Load();
    // Repeated because finishing a stage normally moves on: a 13 in the second round would mean
    // that the progress had counted.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(Stage(), 12) << round;
        EXPECT_FALSE(manager->IsBossState()) << round;
        EXPECT_EQ(manager->knifeCount, 5) << "the row serving 12";
        RunFrames(1);
        manager->FinishState();
        Load();
    }
}

TEST_F(GameManagerKnifeStageTest, NoRowServingTheStageBuildsNothing) {
    // The only row starts at 5 while a fresh run begins at 1. The stage number is still set, but
    // there are no knives to build.
    normalRows = {NormalRow(0, 5, 10)};
    SkipFirstStart();
    Load();
    EXPECT_EQ(Stage(), 1);
    EXPECT_EQ(manager->knifeCount, 0);
    EXPECT_TRUE(manager->listDynamicKnifeControl.empty());
    // Running frames shows that the manager gets by with an empty knife list and does not leave
    // Prepare by itself.
    RunFrames(3);
    EXPECT_EQ(manager->GameState(), GameState::Prepare);
}

}  // namespace
