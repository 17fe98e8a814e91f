#pragma once
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "game/flow/GameState.h"

class CameraShake;
class FadingCopy;
class Image;
class FloatingLabels;
class ParticleSystem;
class ScreenFlash;
class SpriteFlash;
class SpriteRenderer;
class Text;
class TweenEvents;
struct Sprite;

// What the player feels at each moment of play, on top of what the game itself does: a flash
// on the target and a small shake when a knife sticks; sparks, a red flash and a shake when a
// throw bounces off; a rising "+1" and a coin counter pulse when an apple pays; a strong shake,
// a flash, crumbs in the target's own colours, the boss picture blowing up, a banner with the
// stage's result and the next page dot when a stage is won; the board sinking away and "New
// best!" when an attempt ends; the boss's name as it enters; the home screen zooming away on
// Play; the gift's box, amount and counting wallet while its apples fly. The player's comfort
// switches (ComfortSettings) take the shakes and full-screen flashes away and add vibration.
// It only listens (GameMoments, the progress store and the game state) and draws; nothing of
// the game reads it. Every reference may be left unset.
class GameFeedback : public Behaviour {
public:
    // How hard one moment hits: shake reach (world units) and time, screen flash colour and
    // time, and the vibration's length (milliseconds) and strength (0..1).
    struct Hit {
        float shake = 0;
        float shakeTime = 0;
        Color flash = {1, 1, 1, 0};
        float flashTime = 0;
        int pulse = 0;
        float pulseStrength = 0;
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
    // Under the boss banner: the entering boss's name.
    Ref<Text> bossNameLabel;
    // Each banner's second line, the stage's result ("+2 coins   Next: stage 4"); it has a
    // tween of its own (showEvent) that brings it in a moment after the banner.
    Ref<Text> stageClearResult;
    Ref<Text> bossDefeatedResult;
    // The stage numbers the bosses share (each follows the normal stage of its number).
    std::set<int> bossStages;
    // The stage row's lit dots: the next one lights a moment after a break.
    std::vector<Ref<GameObject>> stageDots;
    float nextDotDelay = 1.0f;
    // Takes the board's place when an attempt ends and the game switches the board off; it
    // sinks this far (world units) unless motion is reduced.
    Ref<FadingCopy> boardCopy;
    float boardSink = 1.2f;
    // On the game-over screen, shown when this stage raised the best stage.
    Ref<GameObject> newBestLabel;
    int newBestFrom = 2;  // a first stage is every new player's best: no moment for it
    // A copy of the home screen's title and knife that zooms away when Play starts the stage;
    // the copy's knife takes the picture of the home screen's own.
    Ref<TweenEvents> homeLeaving;
    Ref<Image> homeKnifeCopy;
    Ref<Image> homeKnife;
    // Shown while the gift's apples fly: its children play showEvent; the wallet counts up to
    // the balance over about `giftCountTime`.
    Ref<GameObject> giftMoment;
    Ref<Text> giftWallet;
    // "Stage N" over the board's place while a stage that follows another is made.
    Ref<Text> stageArriving;
    float giftCountTime = 1.4f;
    // Where the gift's amount pops up, from the canvas centre (canvas units).
    Vector2 giftLabelPlace{0, 430};
    // The mean colour of each picture the target shows, measured beforehand so that a break
    // decodes nothing; crumbs of a picture not listed are white.
    std::map<std::shared_ptr<Sprite>, Color> pictureColours;

    Hit stick{0.05f, 0.12f, {1, 1, 1, 0}, 0, 18, 0.35f};
    Color stickFlash{1, 1, 1, 0.55f};
    float stickFlashTime = 0.1f;
    Hit bounce{0.1f, 0.14f, {1, 0.25f, 0.2f, 0.28f}, 0.3f, 70, 0.8f};
    Hit stageClear{0.18f, 0.3f, {1, 1, 1, 0.45f}, 0.25f, 60, 0.6f};
    Hit bossDefeated{0.3f, 0.45f, {1, 0.95f, 0.8f, 0.6f}, 0.35f, 140, 1.0f};
    // With reduced motion the target's own flash stays (it is not full-screen) but softer.
    float reducedFlashStrength = 0.5f;
    Color coinLabelColor{1, 0.8f, 0.3f, 1};
    // Where the "+1" pops up, from the apple's place on the rim (world units, up the screen).
    float coinLabelLift = 0.9f;
    // The apple's middle, out from its place on the rim along its own up (world units).
    float appleCentreLift = 0.38f;
    float afterimageTime = 0.3f;
    float afterimageGrowth = 0.35f;
    // The name of the tween each banner and the coin counter play; banners also have a gentle
    // one (a fade, no pop) for reduced motion.
    static inline const std::string showEvent = "Show";
    static inline const std::string showGentlyEvent = "ShowGently";

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void OnKnifeStuck(Vector2 at);
    void OnKnifeBounced(Vector2 at);
    void OnApplePaid(Vector2 at, Vector2 up);
    void OnGiftPaid(int coins);
    void OnBossEntered(std::string bossName);
    void OnHighestStateUpdated(int highest);
    void OnStageWon(bool boss);
    void OnAttemptOver();
    void LeaveHome();
    void CountGiftIn();
    void WriteResult(const Ref<Text>& line) const;
    void LightNextDot();
    bool NextIsBoss() const;
    void OnGameStateChanged(GameState state);
    void Feel(const Hit& hit);
    void Burst(const Ref<ParticleSystem>& effect, Vector2 at);
    void ScatterCrumbs(Vector2 at);
    void StartAfterimage();
    void PlaceAfterimage();
    static void ShowBanner(const Ref<TweenEvents>& banner);

    float afterimageAge = -1;  // below 0 while none is showing
    Vector3 afterimageScale;
    int coinsThisStage = 0;
    int bestRaisedTo = 0;  // the best stage this stage's start set; 0 when it set none
    float nextDotIn = -1;  // seconds until the next dot lights; below 0 when none waits
    GameState lastState = GameState::Prepare;
    float giftShown = -1;  // the wallet's shown balance during the gift; below 0 before it
    float giftPace = 0;    // coins per second it climbs
};
