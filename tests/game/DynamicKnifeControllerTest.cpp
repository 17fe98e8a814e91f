/*
 * Throws knives at a target in a small board world and checks how the flight ends: stuck in the
 * target, failed on something in the way, or flying off when the stage finishes. A typical test
 * places target, blockers and spare knives, runs a frame so that new components start, then calls
 * MoveUp and steps the engine until the outcome shows. The manager's touch lock marks a failure,
 * the knife's parent a stick, and the fixture collects the announced game states in order.
 */
#include "game/board/DynamicKnifeController.h"
#include "tests/game/BoardTestWorld.h"

namespace {
class DynamicKnifeControllerTest : public BoardTestWorld {
protected:
    void SetUp() override {
        BoardTestWorld::SetUp();
        GameManagerKnife::GameStateChanged.Subscribe([this](GameState s) { announced.push_back(s); });
    }

    // Runs until the throw is decided: stuck in the target, or failed (the touch lock is set).
    void RunUntilDecided(DynamicKnifeController* knife, int maxFrames = 120) {
        // The frame limit keeps an undecided flight from looping forever; the callers' own checks
        // then fail. The last knife of a stage ends up without a parent, so its test watches the
        // game state instead.
        for (int i = 0; i < maxFrames && !manager->disableTouch && !knife->transform()->parent(); ++i)
            engine->RunFrame();
    }

    std::vector<GameState> announced;
};
}  // namespace

TEST_F(DynamicKnifeControllerTest, EdgeRayOnABlockingKnifeFailsAndStopsAtItsTip) {
    CreateTarget(false);
    // Spans x -0.3..-0.1: under the knife's left edge only; the centre ray would reach the target.
    CreateBlocker({-0.2f, 0}, {0.2f, 1});
    DynamicKnifeController* knife = CreateKnife({0, -5});
    GiveSpareKnives(0);
    RunFrames(1);

    knife->MoveUp(30);
    RunUntilDecided(knife);
    ASSERT_TRUE(manager->disableTouch) << "the throw should have failed";
    Vector3 p = knife->transform()->position();
    EXPECT_NEAR(p.x, -knifeWidth / 2, 1e-4f) << "half its width to the left";
    // The blocker is 1 high around y 0, so its underside is at -0.5, and the knife's centre rests
    // half a knife height below that.
    EXPECT_NEAR(p.y, -0.5f - knifeHeight / 2, 1e-3f) << "its tip at the blocker";
    EXPECT_EQ(knife->rigid->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(knife->boxCollider->enabled());
}

TEST_F(DynamicKnifeControllerTest, FailedKnifeReportsGameOverOnlyOnceOffScreenAndParks) {
    CreateTarget(false);
    CreateBlocker({0, 0}, {1, 1});
    DynamicKnifeController* knife = CreateKnife({0, -5});
    PlayWithOnlyKnife(knife);  // brought up where it stands: its creation spot is (0, -5)
    RunFrames(1);
    knife->MoveUp(30);
    RunUntilDecided(knife);
    ASSERT_TRUE(manager->disableTouch);

    float lastSeenViewportY = 1;
    for (int i = 0; i < 240 && knife->gameObject()->activeSelf(); ++i) {
        // Read before the frame runs, so after the loop it holds the last height at which the
        // knife was still active. Viewport y is 0 at the bottom edge: a value under -0.05 rules
        // out a report made right at the edge, while leaving room for the step that crosses -0.1.
        lastSeenViewportY = Camera::main()->WorldToViewportPoint(knife->transform()->position()).y;
        EXPECT_TRUE(announced.empty() || announced.back() != GameState::GameOver) << "reported while still falling";
        engine->RunFrame();
    }
    EXPECT_LT(lastSeenViewportY, -0.05f) << "below the screen's edge and still not reported: the margin is a tenth";
    ASSERT_FALSE(knife->gameObject()->activeSelf()) << "the dropped knife should have left the screen";
    EXPECT_EQ(std::count(announced.begin(), announced.end(), GameState::GameOver), 1);
    Vector3 parked = knife->transform()->position();
    EXPECT_NEAR(parked.x, 0, 1e-5f);
    EXPECT_NEAR(parked.y, -5, 1e-5f);
    EXPECT_EQ(knife->rigid->bodyType(), RigidbodyType2D::Static);
    EXPECT_TRUE(knife->boxCollider->enabled());
    EXPECT_NEAR(knife->transform()->eulerAngles().z, 0, 1e-4f);
}

TEST_F(DynamicKnifeControllerTest, StickIsAtTheLowestPointWhateverTheRayAndTheTargetHops) {
    GameObject* target = CreateTarget();
    DynamicKnifeController* knife = CreateKnife({0.5f, -5});
    GiveSpareKnives(1);
    RunFrames(1);

    knife->MoveUp(30);
    RunUntilDecided(knife);
    ASSERT_EQ(knife->transform()->parent(), target->transform());
    // The knife was thrown from x 0.5, so x 0 shows that it is moved onto the target's centre
    // line.
    Vector3 p = knife->transform()->position();
    EXPECT_NEAR(p.x, 0, 1e-4f);
    EXPECT_NEAR(p.y, 2.2f - targetRadius, 1e-4f);
    EXPECT_FALSE(manager->disableTouch);
    EXPECT_EQ(knife->forceUp, DynamicKnifeController::normalKnifeForceUp);
    EXPECT_EQ(knife->torque, DynamicKnifeController::normalKnifeTorque);
    EXPECT_TRUE(manager->listDynamicKnifeControl[0]->gameObject()->activeSelf()) << "the next knife comes up";

    // The peak falls between the stick and the last frame, so the height is sampled after each
    // frame: it must reach 2.5 and be back at 2.2 within ten frames.
    float highest = 2.2f;
    for (int i = 0; i < 10; ++i) {
        engine->RunFrame();
        highest = std::max(highest, target->transform()->position().y);
    }
    EXPECT_NEAR(highest, 2.5f, 1e-3f) << "one hop";
    EXPECT_NEAR(target->transform()->position().y, 2.2f, 1e-5f);
}

TEST_F(DynamicKnifeControllerTest, LastKnifeAnnouncesTheFinishAlreadyCarryingItsImpulses) {
    CreateTarget(false);
    DynamicKnifeController* knife = CreateKnife({0, -5});
    GiveSpareKnives(0);
    float forceAtFinish = 0, torqueAtFinish = 0;
    // The impulses are copied inside the handler because only there can the test tell that they
    // were set before the announcement; reading them after the loop would also pass if they came
    // later.
    GameManagerKnife::GameStateChanged.Subscribe([&](GameState s) {
        if (s == GameState::FinishState) {
            forceAtFinish = knife->forceUp;
            torqueAtFinish = knife->torque;
        }
    });
    RunFrames(1);
    knife->MoveUp(30);
    for (int i = 0; i < 60 && manager->GameState() != GameState::FinishState; ++i) engine->RunFrame();

    ASSERT_EQ(manager->GameState(), GameState::FinishState);
    EXPECT_EQ(forceAtFinish, 25.0f);
    EXPECT_EQ(torqueAtFinish, 15.0f);
    EXPECT_EQ(knife->transform()->parent(), nullptr) << "it leaves the target at once";
    RunFrames(2);
    EXPECT_GT(knife->rigid->velocity().y, 0.0f) << "straight up";
}

TEST_F(DynamicKnifeControllerTest, ContactDuringTheFlightRevealsAFailureTheRaysMissed) {
    CreateTarget(false);
    DynamicKnifeController* knife = CreateKnife({0, -5});
    GiveSpareKnives(1);
    RunFrames(1);

    knife->MoveUp(30);  // every ray reaches the target
    // A knife already in the target, on the path but below the rays' decision.
    GameObject* stuck = CreateBlocker({0, -2}, {knifeWidth, knifeHeight});
    stuck->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    RunUntilDecided(knife);

    EXPECT_TRUE(manager->disableTouch) << "the flight's contact makes it fail at the end";
    EXPECT_EQ(knife->transform()->parent(), nullptr);
    EXPECT_FALSE(knife->oneTimeGameOver) << "cleared when the failure is handled";
}

// The rays saw only the target; the knife stuck before is turned back into the path during
// the flight, and the flight fails on it.
TEST_F(DynamicKnifeControllerTest, KnifeStuckBeforeAndTurnedIntoThePathFailsTheFlight) {
    GameObject* target = CreateTarget(false);
    DynamicKnifeController* first = CreateKnife({0, -5});
    GiveSpareKnives(1);
    RunFrames(1);
    first->MoveUp(30);
    RunUntilDecided(first);
    ASSERT_EQ(first->phase(), DynamicKnifeController::Phase::Stuck);
    // The stuck knife is a child of the target and turns with it: at 90 degrees it is off to the
    // side, and at 0 it is back below the centre.
    target->transform()->SetEulerAngles({0, 0, 90});  // the stuck knife out of the way
    RunFrames(10);

    DynamicKnifeController* second = manager->listDynamicKnifeControl[0].get();
    ASSERT_TRUE(second->gameObject()->activeSelf());
    second->MoveUp(30);
    target->transform()->SetEulerAngles({0, 0, 0});  // and back under the flight
    RunUntilDecided(second);

    EXPECT_TRUE(manager->disableTouch) << "the flight meets the stuck knife and fails";
    EXPECT_EQ(second->transform()->parent(), nullptr);
    EXPECT_EQ(first->transform()->parent(), target->transform()) << "the stuck knife stays";
}

TEST_F(DynamicKnifeControllerTest, RayThatHitsNothingFailsTheThrowSafely) {
    // No target within reach: the knife flies the rays' full length and fails there.
    DynamicKnifeController* knife = CreateKnife({0, -5});
    GiveSpareKnives(1);
    RunFrames(1);
    knife->MoveUp(30);
    RunUntilDecided(knife);
    ASSERT_TRUE(manager->disableTouch);
    // The tip stops one ray length above the start at y -5, which puts the centre half a knife
    // height lower.
    EXPECT_NEAR(knife->transform()->position().y, -5 + DynamicKnifeController::rayLength - knifeHeight / 2, 1e-3f);
    EXPECT_EQ(knife->rigid->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(DynamicKnifeControllerTest, MoveIntoPlaceAdvancesByThePhysicsStepPerFrame) {
    DynamicKnifeController* knife = CreateKnife({0, -9});
    RunFrames(1);
    knife->MoveToPosition({0, -5}, 0.1f);  // 5 steps of 0.02 s, one per frame
    // A step covers 0.02 / 0.1 = 0.2 of the 4 units, so y goes from -9 to -8.2 within the call;
    // four more frames give -7.4, -6.6, -5.8 and -5.
    EXPECT_NEAR(knife->transform()->position().y, -9 + 4 * 0.2f, 1e-4f) << "first step in the same frame";
    RunFrames(4);
    EXPECT_NEAR(knife->transform()->position().y, -5, 1e-4f);
    EXPECT_NEAR(knife->originalPos.y, -9, 1e-5f);
    // Starts from -5, so an original position taken anew on each move would now read -5 instead of
    // -9.
    knife->MoveToPosition({0, -4}, 0.1f);
    EXPECT_NEAR(knife->originalPos.y, -9, 1e-5f) << "the creation spot is kept";
}

TEST_F(DynamicKnifeControllerTest, KnifeBroughtUpFliesOffAtAFinishBeforeItsFirstFrame) {
    CreateTarget(false);
    GiveSpareKnives(1);
    DynamicKnifeController* knife = manager->listDynamicKnifeControl.front().get();
    manager->MoveKnifeToKnifePosition();  // active now, its Start still pending
    manager->FinishState();
    EXPECT_EQ(knife->rigid->bodyType(), RigidbodyType2D::Dynamic);
    EXPECT_FALSE(knife->boxCollider->enabled());
    // Lets the pending Start run on a knife that is already flying off; nothing is checked
    // afterwards beyond getting through the frame.
    RunFrames(1);
}
