#pragma once
#include <map>
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "game/flow/GameState.h"
#include "game/fx/ImpactFeel.h"

class ParticleSystem;
class SpriteRenderer;
struct Sprite;

// A stage won, in the world: a strong shake and a flash, crumbs in the target's own colours,
// and a beaten boss's picture swelling and fading where it broke instead of vanishing between
// two frames.
class StageWonFeedback : public Behaviour {
public:
    ImpactFeel stageClear{0.18f, 0.3f, {1, 1, 1, 0.45f}, 0.25f, 60, 0.6f, {}, {}};
    ImpactFeel bossDefeated{0.3f, 0.45f, {1, 0.95f, 0.8f, 0.6f}, 0.35f, 140, 1.0f, {}, {}};
    Ref<SpriteRenderer> targetPicture;
    Ref<ParticleSystem> crumbs;
    Ref<SpriteRenderer> bossAfterimage;
    float afterimageTime = 0.3f;
    float afterimageGrowth = 0.35f;
    // The mean colour of each picture the target shows, measured beforehand so that a break
    // decodes nothing; crumbs of a picture not listed are white.
    std::map<std::shared_ptr<Sprite>, Color> pictureColours;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnGameStateChanged(GameState state);
    void ScatterCrumbs();
    void StartAfterimage();
    void PlaceAfterimage();

    float afterimageAge = -1;  // below 0 while none is showing
    Vector3 afterimageScale;
};
