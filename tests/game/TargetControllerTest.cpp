#include <algorithm>

#include "game/board/TargetController.h"
#include "tests/game/BoardTestWorld.h"

namespace {
class TargetControllerTest : public BoardTestWorld {
protected:
    // A piece: an inactive child with its own body and picture, set off to one side.
    Rigidbody2D* AddPiece(GameObject* target, Vector2 offset) {
        GameObject* piece = GameObject::Create("Piece", target->transform());
        piece->transform()->SetLocalPosition({offset.x, offset.y, 0});
        piece->AddComponent<SpriteRenderer>();
        auto* body = piece->AddComponent<Rigidbody2D>();
        body->SetGravityScale(0);
        piece->SetActive(false);
        return body;
    }
};
}  // namespace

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
        if (y > 2.2f + 1e-4f) framesAway++;
    }
    EXPECT_NEAR(highest, 2.5f, 1e-3f);
    EXPECT_NEAR(target->transform()->position().y, 2.2f, 1e-5f);
    EXPECT_FLOAT_EQ(target->transform()->position().z, 0.0f);
    // 0.05 s up and 0.05 s down at 1/60 s frames.
    EXPECT_GE(framesAway, 5);
    EXPECT_LE(framesAway, 6);
}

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

TEST_F(TargetControllerTest, BrokenPiecesLeaveOnePerFrameAfterThePhysicsStepAndGoTwoSecondsLater) {
    GameObject* target = CreateTarget();
    TargetController* control = manager->targetControl.get();
    const Vector2 offsets[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    std::vector<Ref<Rigidbody2D>> pieces;
    for (Vector2 offset : offsets) pieces.emplace_back(AddPiece(target, offset));
    control->brokenPieces = pieces;
    RunFrames(1);

    manager->FinishState();
    EXPECT_TRUE(control->spRender->enabled()) << "the break waits for the next physics step";
    std::vector<int> releaseFrame(pieces.size(), -1);
    for (int frame = 0; frame < 8; ++frame) {
        engine->RunFrame();
        for (size_t i = 0; i < pieces.size(); ++i)
            if (releaseFrame[i] < 0 && pieces[i]->gameObject()->activeSelf()) releaseFrame[i] = frame;
    }
    EXPECT_FALSE(control->spRender->enabled());
    EXPECT_FALSE(control->circleCollider->enabled());
    for (size_t i = 1; i < pieces.size(); ++i) EXPECT_EQ(releaseFrame[i], releaseFrame[i - 1] + 1) << i;
    for (const auto& piece : pieces) EXPECT_EQ(piece->transform()->parent(), nullptr);

    // Pushed outward, never downward: the piece below the centre does not go down.
    EXPECT_GT(pieces[0]->velocity().x, 0.0f);
    EXPECT_LT(pieces[1]->velocity().x, 0.0f);
    EXPECT_GT(pieces[2]->velocity().y, 0.0f);
    EXPECT_GE(pieces[3]->velocity().y, 0.0f);

    RunSeconds(1.8f);
    EXPECT_TRUE(pieces[3]) << "the last piece is not gone before its 2 s";
    RunSeconds(0.4f);
    for (const auto& piece : pieces) EXPECT_FALSE(piece);
    EXPECT_TRUE(target->IsAlive()) << "the target itself stays, hidden";
}

TEST_F(TargetControllerTest, BrokenPicturesGoToThePiecesInOrder) {
    GameObject* target = CreateTarget();
    std::vector<Ref<Rigidbody2D>> pieces = {AddPiece(target, {1, 0}), AddPiece(target, {-1, 0})};
    manager->targetControl->brokenPieces = pieces;
    auto a = std::make_shared<Sprite>(), b = std::make_shared<Sprite>();
    manager->targetControl->SetTargetBrokerSprite({a, b});
    EXPECT_EQ(pieces[0]->GetComponent<SpriteRenderer>()->sprite, a);
    EXPECT_EQ(pieces[1]->GetComponent<SpriteRenderer>()->sprite, b);
}
