/*
 * Turns the game's events into effects: the handlers subscribed in OnEnable set off shakes,
 * flashes, particles, texts and tweens. Three effects run on over later frames, each driven from
 * Update by a field that is below 0 until it is set off: the gift wallet's count, the wait for the
 * next dot and the boss afterimage. Coins paid and a raised best stage are noted as they are
 * reported and read when the stage or the attempt ends, so they have to arrive before that change
 * of state.
 */
#include "game/fx/GameFeedback.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/fx/CameraShake.h"
#include "engine/fx/FadingCopy.h"
#include "engine/fx/FloatingLabels.h"
#include "engine/fx/ParticleSystem.h"
#include "engine/fx/ScreenFlash.h"
#include "engine/fx/SpriteFlash.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Haptics.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TweenEvents.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/flow/StateManager.h"
#include "game/fx/ComfortSettings.h"
#include "game/fx/GameMoments.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::StateManager;

void GameFeedback::OnEnable() {
    GameMoments::KnifeStuck.Subscribe(this, &GameFeedback::OnKnifeStuck);
    GameMoments::KnifeBounced.Subscribe(this, &GameFeedback::OnKnifeBounced);
    GameMoments::ApplePaid.Subscribe(this, &GameFeedback::OnApplePaid);
    GameMoments::GiftPaid.Subscribe(this, &GameFeedback::OnGiftPaid);
    GameMoments::BossEntered.Subscribe(this, &GameFeedback::OnBossEntered);
    StateManager::HighestStateUpdated.Subscribe(this, &GameFeedback::OnHighestStateUpdated);
    GameManagerKnife::GameStateChanged.Subscribe(this, &GameFeedback::OnGameStateChanged);
}

void GameFeedback::OnDisable() {
    GameMoments::KnifeStuck.Unsubscribe(this, &GameFeedback::OnKnifeStuck);
    GameMoments::KnifeBounced.Unsubscribe(this, &GameFeedback::OnKnifeBounced);
    GameMoments::ApplePaid.Unsubscribe(this, &GameFeedback::OnApplePaid);
    GameMoments::GiftPaid.Unsubscribe(this, &GameFeedback::OnGiftPaid);
    GameMoments::BossEntered.Unsubscribe(this, &GameFeedback::OnBossEntered);
    StateManager::HighestStateUpdated.Unsubscribe(this, &GameFeedback::OnHighestStateUpdated);
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &GameFeedback::OnGameStateChanged);
}

// Runs after the game manager's start, which has made the stage and advanced its number.
void GameFeedback::Start() {
    const StateManager* progress = StateManager::Instance();
    if (!stageArriving || !progress || !GameManagerKnife::IsRestart() || progress->CurrentState() < 1) return;
    const bool boss = GameManagerKnife::Instance() && GameManagerKnife::Instance()->IsBossState();
    stageArriving->text = boss ? "BOSS FIGHT" : "Stage " + std::to_string(progress->CurrentState());
    stageArriving->gameObject()->SetActive(true);
    if (auto* tween = stageArriving->GetComponent<TweenEvents>()) tween->Play(showEvent);
}

void GameFeedback::OnKnifeStuck(Vector2) {
    Feel(stick);
    if (!targetFlash) return;
    Color flash = stickFlash;
    // Halves the strength by default: an alpha of 0.55 becomes 0.275.
    if (ComfortSettings::ReducedMotion()) flash.a *= reducedFlashStrength;
    targetFlash->Flash(flash, stickFlashTime);
}

void GameFeedback::OnKnifeBounced(Vector2 at) {
    Feel(bounce);
    Burst(sparks, at);
}

void GameFeedback::OnApplePaid(Vector2 at, Vector2 up) {
    ++coinsThisStage;
    // `at` lies on the rim, so the burst moves out along the apple's own up to its middle; the
    // label below is lifted up the screen instead, however the apple is turned.
    Burst(appleJuice, at + up * appleCentreLift);
    if (coinLabels) coinLabels->ShowAtWorld("+1", Vector3{at.x, at.y + coinLabelLift, 0}, coinLabelColor);
    if (coinPulse) coinPulse->Play(showEvent);
}

void GameFeedback::OnGiftPaid(int coins) {
    if (giftLabel) giftLabel->ShowAt("+" + std::to_string(coins), giftLabelPlace, coinLabelColor);
    if (!giftMoment) return;
    giftMoment->SetActive(true);
    for (TweenEvents* part : giftMoment->GetComponentsInChildren<TweenEvents>()) part->Play(showEvent);
    // The apples are paid for as they fly; the wallet starts from the balance before them.
    if (const CoinManager* wallet = CoinManager::Instance()) giftShown = static_cast<float>(wallet->Coins());
    // The pace comes from the gift's size, so any amount takes about the same time: 70 coins over
    // 1.4 seconds climb at 50 a second.
    giftPace = static_cast<float>(coins) / giftCountTime;
    // Writes the wallet's text at once, so the gift does not open on an old number.
    CountGiftIn();
}

void GameFeedback::CountGiftIn() {
    const CoinManager* wallet = CoinManager::Instance();
    if (!giftWallet || !wallet || giftShown < 0) return;
    const auto balance = static_cast<float>(wallet->Coins());
    // The shown number never passes the real balance: it waits there until more coins are paid in,
    // then climbs on. It stays a float because one frame's step can be less than a coin.
    giftShown = std::min(balance, giftShown + giftPace * Time::deltaTime());
    giftWallet->text = std::to_string(static_cast<int>(giftShown));
}

void GameFeedback::OnBossEntered(std::string bossName) {
    if (bossNameLabel) bossNameLabel->text = std::move(bossName);
}

void GameFeedback::OnHighestStateUpdated(int highest) { bestRaisedTo = highest; }

void GameFeedback::OnGameStateChanged(GameState state) {
    // Has to be worked out before lastState is overwritten, since it asks which state came before
    // this one.
    const bool fromHome =
        state == GameState::Playing && lastState == GameState::Prepare && !GameManagerKnife::IsRestart();
    lastState = state;
    if (fromHome) LeaveHome();
    if (state == GameState::FinishState) OnStageWon(GameManagerKnife::Instance()->IsBossState());
    if (state == GameState::GameOver) OnAttemptOver();
}

void GameFeedback::LeaveHome() {
    if (!homeLeaving) return;
    // The copy takes its picture before it is switched on, so it never shows another knife.
    if (homeKnifeCopy && homeKnife) homeKnifeCopy->sprite = homeKnife->sprite;
    homeLeaving->gameObject()->SetActive(true);
    homeLeaving->Play(ComfortSettings::ReducedMotion() ? showGentlyEvent : showEvent);
}

void GameFeedback::OnStageWon(bool boss) {
    Feel(boss ? bossDefeated : stageClear);
    if (targetPicture) ScatterCrumbs(targetPicture->transform()->position());
    if (boss) StartAfterimage();
    WriteResult(boss ? bossDefeatedResult : stageClearResult);
    ShowBanner(boss ? bossDefeatedBanner : stageClearBanner);
    // Starts the wait that Update counts down; a boss win lights no dot.
    if (!boss) nextDotIn = nextDotDelay;
}

// The game switches the board off at once; its copy sinks and fades in the half second before
// the game-over screen.
void GameFeedback::OnAttemptOver() {
    // With no new best bestRaisedTo is 0, below the default threshold of 2, and the label is
    // switched off.
    if (newBestLabel) newBestLabel->SetActive(bestRaisedTo >= newBestFrom);
    if (!boardCopy || !targetPicture) return;
    std::vector<SpriteRenderer*> board;
    // Parts already hidden are left out, or the copy would bring them back. This also means the
    // board must still be active when the state change is reported.
    for (SpriteRenderer* picture : targetPicture->GetComponentsInChildren<SpriteRenderer>())
        if (picture->gameObject()->activeInHierarchy()) board.push_back(picture);
    boardCopy->sinkDistance = ComfortSettings::ReducedMotion() ? 0 : boardSink;
    boardCopy->Take(board);
}

// Builds the line from two optional parts: one coin before a boss gives "+1 coin   Next: the
// boss". Without coins the first part is left out, and without a progress store the line holds the
// coins alone or stays empty.
void GameFeedback::WriteResult(const Ref<Text>& line) const {
    if (!line) return;
    const StateManager* progress = StateManager::Instance();
    std::string result;
    if (coinsThisStage > 0)
        result = "+" + std::to_string(coinsThisStage) + (coinsThisStage == 1 ? " coin" : " coins") + "   ";
    if (NextIsBoss()) {
        result += "Next: the boss";
    } else if (progress) {
        result += "Next: stage " + std::to_string(progress->CurrentState() + 1);
    }
    line->text = result;
    if (auto* tween = line->GetComponent<TweenEvents>()) tween->Play(showEvent);
}

// A boss shares the number of the stage before it: after that stage it comes next.
bool GameFeedback::NextIsBoss() const {
    const StateManager* progress = StateManager::Instance();
    const GameManagerKnife* game = GameManagerKnife::Instance();
    // With a boss at 5, the normal stage 5 is followed by the boss. When that boss falls the
    // number is still 5, so the IsBossState check is what makes the line read "Next: stage 6".
    return progress && game && !game->IsBossState() && bossStages.count(progress->CurrentState()) > 0;
}

// Lights the first dot whose object is off and stops there. Unset dots are passed over, and a row
// already full is left as it is.
void GameFeedback::LightNextDot() {
    for (const Ref<GameObject>& dot : stageDots) {
        if (!dot || dot->activeSelf()) continue;
        dot->SetActive(true);
        if (auto* tween = dot->GetComponent<TweenEvents>()) tween->Play(showEvent);
        return;
    }
}

void GameFeedback::Feel(const Hit& hit) {
    // Vibration has its own switch and comes before the reduced motion check, so a player who
    // turns motion down still feels the pulse.
    if (ComfortSettings::Vibration()) Haptics::Pulse(hit.pulse, hit.pulseStrength);
    if (ComfortSettings::ReducedMotion()) return;
    if (cameraShake) cameraShake->Shake(hit.shake, hit.shakeTime);
    if (screenFlash) screenFlash->Flash(hit.flash, hit.flashTime);
}

void GameFeedback::Burst(const Ref<ParticleSystem>& effect, Vector2 at) {
    if (!effect) return;
    effect->transform()->SetPosition({at.x, at.y, 0});
    effect->Play();
}

// Crumbs of whatever broke: a light and a dark shade of the target picture's own colour.
void GameFeedback::ScatterCrumbs(Vector2 at) {
    if (!crumbs || !targetPicture) return;
    // The map is keyed by the sprite pointer, so a colour is found only for the very Sprite object
    // it was listed under.
    const auto known = pictureColours.find(targetPicture->sprite);
    const Color average = known != pictureColours.end() ? known->second : Color::white();
    crumbs->startColor = Color::Lerp(average, Color::white(), 0.2f);
    crumbs->endColor = Color::Lerp(average, Color::black(), 0.35f);
    // Set after the Lerp, which writes alpha as well; the crumbs then end fully transparent.
    crumbs->endColor.a = 0;
    Burst(crumbs, at);
}

// The boss picture swells and fades where it was, instead of vanishing between two frames.
void GameFeedback::StartAfterimage() {
    if (!bossAfterimage || !targetPicture || !targetPicture->sprite) return;
    Transform* from = targetPicture->transform();
    Transform* ghost = bossAfterimage->transform();
    bossAfterimage->sprite = targetPicture->sprite;
    ghost->SetPosition(from->position());
    ghost->SetRotation(from->rotation());
    // Kept as the base size: PlaceAfterimage multiplies it afresh every frame, so the growth does
    // not build on itself.
    afterimageScale = from->lossyScale();
    afterimageAge = 0;
    bossAfterimage->gameObject()->SetActive(true);
    // Sets scale and alpha for age 0 now. Otherwise the picture could be drawn once with the
    // transparent, swollen state an earlier run ended on.
    PlaceAfterimage();
}

void GameFeedback::Update() {
    CountGiftIn();
    if (nextDotIn >= 0) {
        nextDotIn -= Time::deltaTime();
        if (nextDotIn < 0) LightNextDot();
    }
    // This return ends Update whenever no afterimage runs, so work for every frame belongs above
    // it.
    if (afterimageAge < 0) return;
    afterimageAge += Time::deltaTime();
    PlaceAfterimage();
}

void GameFeedback::PlaceAfterimage() {
    if (!bossAfterimage) {
        afterimageAge = -1;
        return;
    }
    const float t = Mathf::Clamp01(afterimageAge / afterimageTime);
    // The growth is fast at first and then eases off: at t = 0.5 the scale is 1 + 0.35 * 0.75 =
    // 1.2625 with alpha 0.5, and at the end 1.35 with alpha 0.
    const float grow = 1 + afterimageGrowth * (1 - (1 - t) * (1 - t));
    bossAfterimage->transform()->SetLocalScale(afterimageScale * grow);
    bossAfterimage->color.a = 1 - t;
    if (t < 1) return;
    // Back to idle, so Update stops placing the picture until the next boss breaks.
    afterimageAge = -1;
    bossAfterimage->gameObject()->SetActive(false);
}

void GameFeedback::ShowBanner(const Ref<TweenEvents>& banner) {
    if (!banner) return;
    // The object is switched on first, then told to play the pop or, with reduced motion, the
    // fade.
    banner->gameObject()->SetActive(true);
    banner->Play(ComfortSettings::ReducedMotion() ? showGentlyEvent : showEvent);
}
