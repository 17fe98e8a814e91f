#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class CameraShake;
class FloatingLabels;
class ParticleSystem;
class ScreenFlash;
class SpriteFlash;
class SpriteRenderer;
class TweenEvents;
struct Sprite;

// What the player feels at each moment of play, on top of what the game itself does: a flash
// on the target and a small shake when a knife sticks; sparks, a red flash and a shake when a
// throw bounces off; a rising "+1" and a coin counter pulse when an apple pays; a strong shake,
// a flash, crumbs in the target's own colours, the boss picture blowing up and a banner when a
// stage is won; the gift's amount while its apples fly. It only listens (GameMoments and the
// game state) and draws; nothing of the game reads it. Every reference may be left unset.
class GameFeedback : public Behaviour {
public:
    // How hard one moment hits: shake reach (world units) and time, screen flash colour and time.
    struct Hit {
        float shake = 0;
        float shakeTime = 0;
        Color flash = {1, 1, 1, 0};
        float flashTime = 0;
    };

    Ref<CameraShake> cameraShake;
    Ref<ScreenFlash> screenFlash;
    Ref<SpriteRenderer> targetPicture;
    Ref<SpriteFlash> targetFlash;
    Ref<ParticleSystem> sparks;
    Ref<ParticleSystem> crumbs;
    // The juice of an apple a knife burst (the game flies only its halves).
    Ref<ParticleSystem> appleJuice;
    // Shows the boss picture swelling and fading where the boss broke.
    Ref<SpriteRenderer> bossAfterimage;
    Ref<FloatingLabels> coinLabels;
    Ref<FloatingLabels> giftLabel;
    Ref<TweenEvents> coinPulse;
    Ref<TweenEvents> stageClearBanner;
    Ref<TweenEvents> bossDefeatedBanner;
    // The mean colour of each picture the target shows, measured beforehand so that a break
    // decodes nothing; crumbs of a picture not listed are white.
    std::map<std::shared_ptr<Sprite>, Color> pictureColours;

    Hit stick{0.05f, 0.12f};
    Color stickFlash{1, 1, 1, 0.55f};
    float stickFlashTime = 0.1f;
    Hit bounce{0.1f, 0.14f, {1, 0.25f, 0.2f, 0.28f}, 0.3f};
    Hit stageClear{0.18f, 0.3f, {1, 1, 1, 0.45f}, 0.25f};
    Hit bossDefeated{0.3f, 0.45f, {1, 0.95f, 0.8f, 0.6f}, 0.35f};
    Color coinLabelColor{1, 0.8f, 0.3f, 1};
    // Where the "+1" pops up, from the apple's place on the rim (world units, up the screen).
    float coinLabelLift = 0.9f;
    // The apple's middle, out from its place on the rim along its own up (world units).
    float appleCentreLift = 0.38f;
    float afterimageTime = 0.3f;
    float afterimageGrowth = 0.35f;
    // The name of the tween each banner and the coin counter play.
    static inline const std::string showEvent = "Show";

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void OnKnifeStuck(Vector2 at);
    void OnKnifeBounced(Vector2 at);
    void OnApplePaid(Vector2 at, Vector2 up);
    void OnGiftPaid(int coins);
    void OnGameStateChanged(GameState state);
    void Feel(const Hit& hit);
    void Burst(const Ref<ParticleSystem>& effect, Vector2 at);
    void ScatterCrumbs(Vector2 at);
    void StartAfterimage();
    void PlaceAfterimage();
    static void ShowBanner(const Ref<TweenEvents>& banner);

    float afterimageAge = -1;  // below 0 while none is showing
    Vector3 afterimageScale;
};
