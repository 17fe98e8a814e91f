#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "game/flow/GameState.h"

class GameManagerKnife;
class Texture;

// Stage pictures (targets, pieces, bosses) are decoded ahead of the moments that first show
// them: the pictures of the stage this load opens and of the one after it, one picture a frame,
// so that a stage start, a break or a boss defeat never waits for a decode; none is decoded in
// the first frames after the game's state changes, which are those moments' own. At each load the
// stage pictures the opening stage does not draw are let go, so that a stage change holds no
// more than this stage's and the next one's.
class PicturesAhead : public Behaviour {
public:
    Ref<GameManagerKnife> game;
    // What a boss stage opens with besides the boss (its banner, its rays): prepared while the
    // next stage is a boss's.
    std::vector<std::shared_ptr<Texture>> bossOpening;
    // Frames after a load or a change of the game's state in which nothing is decoded.
    int settleFrames = 10;

    void Awake() override;
    void Update() override;

private:
    bool IsBossPicture(const std::string& picture) const;
    std::vector<std::shared_ptr<Texture>> TexturesNamed(const std::vector<std::string>& names) const;

    // The pictures of the stage this load opens, asked before the game manager moves on.
    std::vector<std::shared_ptr<Texture>> opening;
    GameState lastState = GameState::Prepare;
    int settled = 0;  // frames since the load or the last change of state
};
