/*
 * Follows the player's Living and Die states as the game manager changes state, and checks the O
 * key, which ends play by moving the game to Revive. SetUp() records both events from the moment
 * the player exists, so the lists hold the full order of changes that a test causes.
 */
#include "game/board/PlayerController.h"
#include "tests/game/BoardTestWorld.h"

namespace {
class PlayerControllerTest : public BoardTestWorld {
protected:
    void SetUp() override {
        BoardTestWorld::SetUp();
        player = GameObject::Create("Player")->AddComponent<PlayerController>();
        PlayerController::PlayerStateChanged.Subscribe([this](PlayerState s) { playerStates.push_back(s); });
        GameManagerKnife::GameStateChanged.Subscribe([this](GameState s) { gameStates.push_back(s); });
    }

    // The frame has to run between the press and the release, because the key is noticed only
    // while a frame runs.
    void PressO() {
        input->KeyDown("o");
        engine->RunFrame();
        input->KeyUp("o");
    }

    PlayerController* player = nullptr;
    std::vector<PlayerState> playerStates;
    std::vector<GameState> gameStates;
};
}  // namespace

TEST_F(PlayerControllerTest, KeyOWhilePlayingEntersReviveAndTheDieState) {
    EXPECT_EQ(player->PlayerState(), PlayerState::Die);
    GiveSpareKnives(1);
    manager->PlayingGame();
    EXPECT_EQ(player->PlayerState(), PlayerState::Living);

    PressO();
    EXPECT_EQ(manager->GameState(), GameState::Revive);
    EXPECT_EQ(player->PlayerState(), PlayerState::Die);
    EXPECT_EQ(playerStates, (std::vector<PlayerState>{PlayerState::Living, PlayerState::Die}));
    EXPECT_EQ(gameStates, (std::vector<GameState>{GameState::Playing, GameState::Revive}));

    // Held down, the key counts once.
    input->KeyDown("o");
    RunFrames(3);
    EXPECT_EQ(gameStates.size(), 2u);
}

TEST_F(PlayerControllerTest, KeyOOutsidePlayingDoesNothing) {
    // The manager has not been set playing yet, so this press meets GameOver and the later one
    // meets Revive. The single recorded state comes from the direct Revive() call.
    PressO();  // GameOver
    manager->Revive();
    PressO();
    EXPECT_EQ(manager->GameState(), GameState::Revive);
    EXPECT_TRUE(playerStates.empty());
    EXPECT_EQ(gameStates, (std::vector<GameState>{GameState::Revive}));
}

TEST_F(PlayerControllerTest, SameStateAgainRaisesNothing) {
    GiveSpareKnives(2);
    manager->PlayingGame();
    // Called directly, Revive() leaves the player Living, unlike the O key, so the second
    // PlayingGame() finds nothing to change and the list keeps its one entry.
    manager->Revive();
    manager->PlayingGame();  // Playing again while the player is still Living
    EXPECT_EQ(playerStates, (std::vector<PlayerState>{PlayerState::Living}));
}

TEST_F(PlayerControllerTest, NewerPlayerReplacesTheOlderOneAtOnce) {
    Ref<GameObject> older = player->gameObject();
    auto* newer = GameObject::Create("Player")->AddComponent<PlayerController>();
    // No frame has run, so the older object is destroyed while the newer player is being added.
    EXPECT_FALSE(older);
    EXPECT_EQ(PlayerController::Instance(), newer);
}
