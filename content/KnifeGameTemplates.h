#pragma once
#include <memory>
#include "content/ParticlePreset.h"

#include "engine/core/Core.h"

class SceneContext;
class SpriteRenderer;
struct Sprite;

// The template objects of the play scene, made in its build and gone with it. Knives are drawn
// tip up with the tip half their collider's height above their position, so that a thrown knife
// whose collider top reaches a hit point touches it with its tip, and a knife stuck at the rim
// sinks half its collider into the target. Rim items stand on their position with their local
// up pointing away from the target's centre.
class KnifeGameTemplates {
public:
    // Sorting orders: background < target < its pieces < items < knives < effects.
    static constexpr int backgroundOrder = -100;
    static constexpr int targetOrder = 0;
    static constexpr int pieceOrder = 2;
    static constexpr int itemOrder = 5;
    static constexpr int knifeOrder = 10;
    static constexpr int effectOrder = 30;

    // The knives' box: narrow as the blade, as tall as the part that must block.
    static constexpr float knifeColliderWidth = 0.3f;
    static constexpr float knifeColliderHeight = 1.0f;

    explicit KnifeGameTemplates(SceneContext& sceneContext) : context(sceneContext) {}

    GameObject* ThrownKnife();
    GameObject* StageStartKnife();
    GameObject* Obstacle();
    GameObject* Apple();
    // A UI element: the knife icon of the HUD's column.
    GameObject* KnifeIcon();
    GameObject* HitEffect();
    GameObject* AppleBurst();
    GameObject* BossExplosion();

    // The knife picture placed as the knives are drawn (see above).
    std::shared_ptr<Sprite> KnifePicture(const std::string& name);

private:
    void AddHalo(GameObject* knife, SpriteRenderer& picture);
    // A template burst effect with the look of `preset`, drawn over the board.
    GameObject* Effect(const std::string& name, const ParticlePreset& preset);
    GameObject* NewTemplate(const std::string& name, const std::string& tag, const std::string& layer);
    SpriteRenderer* AddPicture(GameObject* owner, const std::string& name, Vector3 localPosition, float turnDegrees,
                               int sortingOrder);

    SceneContext& context;
};
