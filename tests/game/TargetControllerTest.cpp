#include <algorithm>
#include <cmath>

#include "game/board/TargetController.h"
#include "tests/game/BoardTestWorld.h"

namespace {
// Adds breakable pieces to the board world; the rotation fixture further down builds on it too.
class TargetControllerTest : public BoardTestWorld {
protected:
    // A piece: an inactive child with its own body and picture, set off to one side.
    Rigidbody2D* AddPiece(GameObject* target, Vector2 offset) {
        GameObject* piece = GameObject::Create("Piece", target->transform());
        piece->transform()->SetLocalPosition({offset.x, offset.y, 0});
        piece->AddComponent<SpriteRenderer>();
        auto* body = piece->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        // Inactive until the break: the release test recognises a freed piece by its becoming
        // active.
        piece->SetActive(false);
        return body;
    }
};
}  // namespace

// The target rests at 2.2 and peaks at 2.5. Twelve frames are 0.2 s, twice the length of the hop,
// so it is back at rest when the loop ends.
TEST_F(TargetControllerTest, HopGoesUpThreeTenthsAndBackStartingOneFrameLater) {
    GameObject* target = CreateTarget();
    RunFrames(1);
    manager->targetControl->BounceTarget();
    EXPECT_FLOAT_EQ(target->transform()->position().y, 2.2f) << "the hop waits for the next frame";

    float highest = 2.2f;
    int framesAway = 0;
    for (int i = 0; i < 12; ++i) {
        engine->RunFrame();
        float y = target->transform()->position().y;
        highest = std::max(highest, y);
        // The small margin keeps rounding noise at rest from counting as a frame away.
        if (y > 2.2f + 1e-4f) framesAway++;
    }
    EXPECT_NEAR(highest, 2.5f, 1e-3f);
    EXPECT_NEAR(target->transform()->position().y, 2.2f, 1e-5f);
    EXPECT_FLOAT_EQ(target->transform()->position().z, 0.0f);
    // 0.05 s up and 0.05 s down at 1/60 s frames.
    EXPECT_GE(framesAway, 5);
    // Three frames up and three down, the last of which lands at rest, give 5; one frame more is
    // allowed for rounding.
    EXPECT_LE(framesAway, 6);
}

// An active child such as a stuck knife is hidden and shown with the target, while an inactive
// piece keeps its renderer enabled, ready for the moment it is released.
TEST_F(TargetControllerTest, RenderersFollowTheTargetButLeaveInactivePiecesAlone) {
    GameObject* target = CreateTarget();
    Rigidbody2D* piece = AddPiece(target, {1, 0});
    GameObject* stuck = GameObject::Create("StuckKnife", target->transform());
    auto* stuckPicture = stuck->AddComponent<SpriteRenderer>();

    manager->targetControl->SetRenderers(false);
    EXPECT_FALSE(target->GetComponent<SpriteRenderer>()->enabled());
    EXPECT_FALSE(stuckPicture->enabled());
    EXPECT_TRUE(piece->GetComponent<SpriteRenderer>()->enabled()) << "inactive pieces are not touched";

    manager->targetControl->SetRenderers(true);
    EXPECT_TRUE(stuckPicture->enabled());
}

TEST_F(TargetControllerTest, GameOverHidesTheTargetAtOnce) {
    GameObject* target = CreateTarget();
    manager->Revive();  // leave GameOver so that the next GameOver is a change
    manager->GameOver();
    EXPECT_FALSE(target->GetComponent<SpriteRenderer>()->enabled());
}

// FinishState starts the break, which waits for a physics step, hides the target and then frees
// one piece a frame. The Refs read false once their piece is destroyed, which is how the end of
// the 2 s life is seen.
TEST_F(TargetControllerTest, BrokenPiecesLeaveOnePerFrameAfterThePhysicsStepAndGoTwoSecondsLater) {
    GameObject* target = CreateTarget();
    TargetController* control = manager->targetControl.get();
    // Right, left, above and below the centre; the velocity checks further down use the same
    // order.
    const Vector2 offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<Ref<Rigidbody2D>> pieces;
    for (Vector2 offset : offsets) pieces.emplace_back(AddPiece(target, offset));
    control->brokenPieces = pieces;
    RunFrames(1);

    manager->FinishState();
    EXPECT_TRUE(control->spRender->enabled()) << "the break waits for the next physics step";
    // Holds the first frame in which each piece was seen active, or -1 before that. Only the gaps
    // matter, so the test does not fix the frame of the first release.
    std::vector<int> releaseFrame(pieces.size(), -1);
    for (int frame = 0; frame < 8; ++frame) {
        engine->RunFrame();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (releaseFrame[i] < 0 && pieces[i]->gameObject()->activeSelf()) releaseFrame[i] = frame;
    }
    EXPECT_FALSE(control->spRender->enabled());
    EXPECT_FALSE(control->circleCollider->enabled());
    for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(releaseFrame[i], releaseFrame[i - 1] + 1) << i;
    // A freed piece has no parent, so the hidden target no longer carries it along.
    for (const auto& piece : pieces) EXPECT_EQ(piece->transform()->parent(), nullptr);

    // Pushed outward, never downward: the piece below the centre does not go down.
    EXPECT_GT(pieces[0]->velocity().x, 0.0f);
    EXPECT_LT(pieces[1]->velocity().x, 0.0f);
    EXPECT_GT(pieces[2]->velocity().y, 0.0f);
    EXPECT_GE(pieces[3]->velocity().y, 0.0f);

    // The 8 frames above and these 1.8 s make about 1.93 s, so even the earliest possible release
    // is under 2 s old. The next 0.4 s takes the last piece past its limit.
    RunSeconds(1.8f);
    EXPECT_TRUE(pieces[3]) << "the last piece is not gone before its 2 s";
    RunSeconds(0.4f);
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
    EXPECT_TRUE(target->IsAlive()) << "the target itself stays, hidden";
}

// The sprite at index i goes to the piece at index i, so the two lists must keep the same order.
TEST_F(TargetControllerTest, BrokenPicturesGoToThePiecesInOrder) {
    GameObject* target = CreateTarget();
    std::vector<Ref<Rigidbody2D>> pieces = {AddPiece(target, {1, 0}), AddPiece(target, {-1, 0})};
    manager->targetControl->brokenPieces = pieces;
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    manager->targetControl->SetTargetBrokerSprite({a, b});
    EXPECT_EQ(pieces[0]->GetComponent<SpriteRenderer>()->sprite, a);
    EXPECT_EQ(pieces[1]->GetComponent<SpriteRenderer>()->sprite, b);
}

namespace {
// A stage applied through the game manager, so the target reads the stage's speed and curves.
class TargetRotationTest : public TargetControllerTest {
protected:
    // Equal minimum and maximum values take the chance out of knife number and speed. Callers pass
    // a maxAngle one above minAngle, and the segments come out at minAngle. The target and HUD
    // must exist before CreateState, and the frame in between lets start-up finish before play
    // begins.
    void PlayStage(bool clockVise, bool antiClockVise, int speed, LerpType curve, int minAngle, int maxAngle) {
        CreateTarget();
        GiveStageParts(manager, CreateHud());
        TargetController* control = manager->targetControl.get();
        control->minRotatingAngle = minAngle;
        control->maxRotatingAngle = maxAngle;
        NormalStateConfig row;
        row.clockVise = clockVise;
        row.antiClockVise = antiClockVise;
        row.MinKnifeNumber = row.MaxKnifeNumber = 1;
        row.MinTargetRotatingSpeed = row.MaxTargetRotatingSpeed = speed;
        row.LerpTypes = {curve};
        manager->listNormalStateConfig = {row};
        manager->CreateState(row);
        RunFrames(1);
        manager->PlayingGame();  // the segment's first step runs now
    }

    float Angle() const { return manager->targetControl->transform()->eulerAngles().z; }

    EngineOptions Options() const override {
        EngineOptions options;
        options.tickSeed = 7;  // the target reseeds from the tick count: make it follow game time
        return options;
    }
};
}  // namespace

// A 240-degree segment at 120 degrees a second takes 2 s whatever the curve; the curve shapes
// the way there and the flags choose the direction (angles read back in 0..360).
TEST_F(TargetRotationTest, SegmentsTakeAngleOverSpeedEasedInTheStagesDirection) {
    // One stage setup with the angles expected halfway and one frame before the end of its 2 s
    // segment.
    struct Case {
        const char* name;
        bool clockVise, antiClockVise;
        LerpType curve;
        float atOneSecond, nearTheEnd;  // t = 1 s and t = 119/60 s
    };
    // Linear turning covers 120 degrees in 1 s; clockwise that reads as 360 - 120 = 240. Ease-in
    // squares the elapsed fraction, so halfway gives 240 x 0.25 = 60, and 119/120 of the time
    // gives about 236.
    const Case cases[] = {
        {"anticlockwise, linear", false, true, LerpType::Liner, 120, 238},
        {"clockwise, linear", true, false, LerpType::Liner, 240, 122},
        {"anticlockwise, ease in", false, true, LerpType::EaseInQuad, 60, 240 * (119.0f / 120) * (119.0f / 120)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh world, since the previous one leaves a target already turning.
        TearDown();
        SetUp();
        PlayStage(c.clockVise, c.antiClockVise, 120, c.curve, 240, 241);
        // PlayingGame has already run the first step, so 59 frames complete the first second and
        // 59 more reach 119/60 s.
        RunFrames(59);
        EXPECT_NEAR(Angle(), c.atOneSecond, 0.3f);
        RunFrames(59);
        EXPECT_NEAR(Angle(), c.nearTheEnd, 0.3f);
    }
}

TEST_F(TargetRotationTest, BothFlagsDrawTheDirectionAnewForEachSegment) {
    // One-frame segments of 50 degrees: 50 / 3000 s.
    PlayStage(true, true, 3000, LerpType::Liner, 50, 51);
    int anticlockwise = 0, clockwise = 0;
    float previous = Angle();
    for (int i = 0; i < 60; ++i) {
        engine->RunFrame();
        // Folds the difference into -180..180 so that a wrap does not spoil it: from 350 to 40 the
        // raw step is -310, which becomes 50.
        float step = std::remainder(Angle() - previous, 360.0f);
        previous = Angle();
        EXPECT_NEAR(std::fabs(step), 50, 0.5f) << "frame " << i;
        (step > 0 ? anticlockwise : clockwise)++;
    }
    // About 30 of the 60 segments should go each way; a bound of 10 leaves wide room for chance
    // yet fails if the direction is drawn only once.
    EXPECT_GT(anticlockwise, 10);
    EXPECT_GT(clockwise, 10);
}

// Leaving Playing does not cut a segment short. The 50 degrees take 30 frames; play is left after
// about 11 and the next 40 run past the end, so the angle settles at 50.
TEST_F(TargetRotationTest, RotationStopsAtTheFirstSegmentStartOutsidePlaying) {
    PlayStage(false, true, 100, LerpType::Liner, 50, 51);  // half-second segments
    RunFrames(10);
    manager->Revive();
    RunFrames(40);
    const float stopped = Angle();
    EXPECT_NEAR(stopped, 50, 0.5f) << "the segment under way is finished";
    RunFrames(30);
    EXPECT_EQ(Angle(), stopped);
}

// The ratio overshoots 1 on a segment's last step; the eased value is clamped, so the target
// ends the segment on its end angle and never turns past it.
TEST_F(TargetRotationTest, LastStepOfASegmentStopsOnTheEndAngle) {
    // 50 degrees in 1.1 frames: the second step takes the ratio to 1.82.
    for (LerpType curve : {LerpType::Liner, LerpType::EaseInQuad}) {
        SCOPED_TRACE(static_cast<int>(curve));
        TearDown();
        SetUp();
        PlayStage(false, true, 2727, curve, 50, 51);
        RunFrames(1);
        EXPECT_NEAR(Angle(), 50, 1e-3f);
    }
}
