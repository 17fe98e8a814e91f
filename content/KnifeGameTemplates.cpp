#include "content/KnifeGameTemplates.h"

#include "content/SceneContext.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/SpinTrail.h"
#include "engine/fx/SpriteHalo.h"
#include "engine/fx/SpriteSilhouette.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/board/CoinController.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/ObstacleController.h"
#include "game/board/SetTagAndLayer.h"
#include "game/board/StaticKnifeController.h"

namespace {
// Knife art: tip at 0.99 of the picture's height from its bottom.
constexpr float kKnifeTip = 0.99f;
// Rim items stand this far out from the rim (their picture's centre).
constexpr float kItemLift = 0.38f;
constexpr float appleMass = 1.0f;
constexpr float appleGravityScale = 9.0f;

Rigidbody2D* AddBody(GameObject* owner, RigidbodyType2D type, float mass = 1.0f) {
    auto* body = owner->AddComponent<Rigidbody2D>();
    body->SetBodyType(type);
    body->SetMass(mass);
    return body;
}

BoxCollider2D* AddBox(GameObject* owner, Vector2 size, Vector2 offset, bool trigger) {
    auto* box = owner->AddComponent<BoxCollider2D>();
    box->SetSize(size);
    box->SetOffset(offset);
    box->SetIsTrigger(trigger);
    return box;
}
}  // namespace

GameObject* KnifeGameTemplates::NewTemplate(const std::string& name, const std::string& tag, const std::string& layer) {
    GameObject* object = GameObject::CreateTemplate(name);
    auto* tagging = object->AddComponent<SetTagAndLayer>();
    tagging->tagName = tag;
    tagging->layerName = layer;
    // Clones take the template's own tag and layer; the component keeps them right on enable.
    object->tag = tag.empty() ? "Untagged" : tag;
    object->layer = layer.empty() ? 0 : LayerMask::NameToLayer(layer);
    return object;
}

SpriteRenderer* KnifeGameTemplates::AddPicture(GameObject* owner, const std::string& name, Vector3 localPosition,
                                               float turnDegrees, int sortingOrder) {
    GameObject* picture = GameObject::Create("Picture", owner->transform());
    picture->transform()->SetLocalPosition(localPosition);
    picture->transform()->SetLocalEulerAngles({0, 0, turnDegrees});
    auto* renderer = picture->AddComponent<SpriteRenderer>();
    renderer->sprite = context.Picture(name);
    renderer->sortingOrder = sortingOrder;
    return renderer;
}

std::shared_ptr<Sprite> KnifeGameTemplates::KnifePicture(const std::string& name) {
    const float height = context.Picture(name)->worldSize().y;
    const float tipAbovePivot = knifeColliderHeight / 2;
    return context.PictureWithPivot(name, {0.5f, kKnifeTip - tipAbovePivot / height});
}

// A pale glow just behind the knife: dark handles stay readable over the dark hills.
void KnifeGameTemplates::AddHalo(GameObject* knife, SpriteRenderer& picture) {
    GameObject* glow = GameObject::Create("Halo", knife->transform());
    auto* renderer = glow->AddComponent<SpriteRenderer>();
    renderer->color = Color::FromBytes(255, 244, 214, 175);
    renderer->sortingOrder = picture.sortingOrder - 1;
    auto* halo = glow->AddComponent<SpriteHalo>();
    halo->source = &picture;
    halo->margin = 6;
}

// Held, flying and stuck it moves by code; it falls under gravity once a failure makes it dynamic.
GameObject* KnifeGameTemplates::ThrownKnife() {
    GameObject* knife = NewTemplate("Knife", "Finish", "");
    auto* renderer = knife->AddComponent<SpriteRenderer>();
    renderer->sprite = KnifePicture(context.data().knives.front().picture);
    renderer->sortingOrder = knifeOrder;
    AddBody(knife, RigidbodyType2D::Kinematic);
    // The box reaches further down than up: a stuck knife blocks along its handle.
    AddBox(knife, {knifeColliderWidth, knifeColliderHeight}, {0, -0.3f}, true);
    knife->AddComponent<DynamicKnifeController>();
    AddHalo(knife, *renderer);
    // A failed knife tumbles at over 50 degrees a frame: blurred, it reads as a spin.
    auto* trail = GameObject::Create("Spin trail", knife->transform())->AddComponent<SpinTrail>();
    trail->source = renderer;
    return knife;
}

// Stands outward like every rim item, so its picture is turned to sink the tip into the target.
GameObject* KnifeGameTemplates::StageStartKnife() {
    GameObject* knife = NewTemplate("Stage knife", "Finish", "");
    AddBody(knife, RigidbodyType2D::Kinematic);
    AddBox(knife, {knifeColliderWidth, knifeColliderHeight}, {0, 0.3f}, false);
    knife->AddComponent<StaticKnifeController>();
    GameObject* picture = GameObject::Create("Picture", knife->transform());
    picture->transform()->SetLocalEulerAngles({0, 0, 180});
    auto* renderer = picture->AddComponent<SpriteRenderer>();
    renderer->sprite = KnifePicture(context.data().knives.front().picture);
    renderer->sortingOrder = itemOrder;
    return knife;
}

GameObject* KnifeGameTemplates::Obstacle() {
    GameObject* obstacle = NewTemplate("Obstacle", "Finish", "");
    AddBody(obstacle, RigidbodyType2D::Kinematic);
    auto* edge = obstacle->AddComponent<EdgeCollider2D>();
    edge->SetPoints({{-0.36f, 0.02f}, {-0.36f, 0.74f}, {0.36f, 0.74f}, {0.36f, 0.02f}});
    obstacle->AddComponent<ObstacleController>();
    AddPicture(obstacle, "obstacle", {0, kItemLift, 0}, 0, itemOrder);
    return obstacle;
}

// Out of the knives' rays; its picture is on the apple itself (the coin component hides it),
// lifted off the rim by its pivot. Mass and gravity go together: a launch climbs v² / 2g with
// v = impulse / mass, so mass² × gravity scale fixes how high the gift's apples fly (9 keeps
// them on screen), while a light, fast-falling apple leaves a broken target as quickly as the
// knives do instead of drifting alone across the screen.
GameObject* KnifeGameTemplates::Apple() {
    GameObject* apple = NewTemplate("Apple", "", "Ignore Raycast");
    auto* renderer = apple->AddComponent<SpriteRenderer>();
    const float appleHeight = context.Picture("apple")->worldSize().y;
    renderer->sprite = context.PictureWithPivot("apple", {0.5f, 0.5f - kItemLift / appleHeight});
    renderer->sortingOrder = itemOrder + 1;
    AddBody(apple, RigidbodyType2D::Kinematic, appleMass)->SetGravityScale(appleGravityScale);
    AddBox(apple, {0.62f, 0.62f}, {0, kItemLift}, true);
    auto* coin = apple->AddComponent<CoinController>();
    const struct {
        const char* picture;
        float x;
    } halves[] = {{"apple_half_left", -0.2f}, {"apple_half_right", 0.2f}};
    for (const auto& half : halves) {
        GameObject* piece = GameObject::Create(half.picture, apple->transform());
        piece->transform()->SetLocalPosition({half.x, kItemLift, 0});
        piece->layer = LayerMask::IgnoreRaycast;
        auto* pieceRenderer = piece->AddComponent<SpriteRenderer>();
        pieceRenderer->sprite = context.Picture(half.picture);
        pieceRenderer->sortingOrder = itemOrder + 1;
        coin->coinPieces.emplace_back(AddBody(piece, RigidbodyType2D::Dynamic, 0.5f));
        piece->SetActive(false);
    }
    return apple;
}

GameObject* KnifeGameTemplates::KnifeIcon() {
    GameObject* icon = GameObject::CreateTemplateWith<RectTransform>("Knife icon");
    static_cast<RectTransform*>(icon->transform())->SetSizeDelta({40, 110});
    auto* image = icon->AddComponent<Image>();
    image->sprite = context.Picture("knife_icon");
    image->preserveAspect = true;
    image->raycastTarget = false;
    // A light rim the knife colours never touch: a spent knife, drawn faint, still shows its
    // place, and a knife still to throw fills its rim.
    constexpr int rim = 4;
    const Vector2 pictureSize{image->sprite->rect.width, image->sprite->rect.height};
    GameObject* outline = GameObject::CreateWith<RectTransform>("Rim", icon->transform());
    auto* outlineRect = static_cast<RectTransform*>(outline->transform());
    outlineRect->anchorMin = {-rim / pictureSize.x, -rim / pictureSize.y};
    outlineRect->anchorMax = {1 + rim / pictureSize.x, 1 + rim / pictureSize.y};
    outlineRect->offsetMin = outlineRect->offsetMax = {0, 0};
    auto* outlineImage = outline->AddComponent<Image>();
    outlineImage->sprite = SpriteSilhouette::Outline(image->sprite, rim);
    outlineImage->color = Color::FromBytes(230, 224, 255, 200);
    outlineImage->preserveAspect = true;
    outlineImage->raycastTarget = false;
    return icon;
}

// Splinters thrown out of the point where a knife strikes (the pool turns it to face down).
GameObject* KnifeGameTemplates::HitEffect() { return Effect("Hit effect", context.data().particles.hitSparks); }

GameObject* KnifeGameTemplates::AppleBurst() { return Effect("Apple burst", context.data().particles.appleBurst); }

// A burst of light where the boss breaks; its crumbs, in the boss's own colours, are the
// feedback's (StageWonFeedback), since one template cannot know which boss it is.
GameObject* KnifeGameTemplates::BossExplosion() {
    return Effect("Boss explosion", context.data().particles.bossExplosion);
}

GameObject* KnifeGameTemplates::Effect(const std::string& name, const ParticlePreset& preset) {
    GameObject* effect = GameObject::CreateTemplate(name);
    auto* particles = effect->AddComponent<ParticleSystem>();
    preset.Dress(*particles, context.Picture(preset.picture));
    particles->sortingOrder = effectOrder;
    return effect;
}
