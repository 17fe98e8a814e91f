/*
 * Drives the target from the game-state notices it receives between OnEnable and OnDisable.
 * Playing shows it and starts the turning routine, GameOver hides it, and FinishState starts the
 * break-up. Turning runs as a chain of eased segments, each with its own random angle, curve and
 * end, while a hop moves only the position and so can run during a turn. The renderer and collider
 * that the break-up switches off are cached in Awake.
 */
#include "game/board/TargetController.h"

#include <algorithm>

#include "game/board/BoardImpulse.h"
#include "game/board/EasyType.h"
#include "game/flow/GameManagerKnife.h"

namespace {
constexpr float hopHeight = 0.3f;
constexpr float hopSeconds = 0.05f;
constexpr float pieceImpulse = 15.0f;
constexpr float pieceTorque = 5.0f;
}  // namespace

void TargetController::Awake() {
    spRender = GetComponent<SpriteRenderer>();
    circleCollider = GetComponent<CircleCollider2D>();
}

void TargetController::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &TargetController::OnGameStateChanged);
}

void TargetController::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &TargetController::OnGameStateChanged);
}

void TargetController::SetTargetSprite(std::shared_ptr<Sprite> sp) {
    // The renderer is found in Awake; a call before that leaves the picture unchanged.
    if (spRender) spRender->sprite = std::move(sp);
}

void TargetController::SetTargetBrokerSprite(const std::vector<std::shared_ptr<Sprite>>& sp) {
    // Stopping at the shorter list keeps both indexes in range: 3 pictures for 4 pieces leave the
    // fourth piece with the picture it had.
    size_t count = std::min(sp.size(), brokenPieces.size());
    for (size_t i = 0; i < count; ++i)
        if (brokenPieces[i])
            if (auto* renderer = brokenPieces[i]->GetComponent<SpriteRenderer>()) renderer->sprite = sp[i];
}

void TargetController::SetRenderers(bool active) {
    for (SpriteRenderer* renderer : GetComponentsInChildren<SpriteRenderer>()) renderer->SetEnabled(active);
}

void TargetController::BounceTarget() { StartRoutine(Bouncing(), "Bouncing"); }

void TargetController::OnGameStateChanged(GameState state) {
    switch (state) {
        case GameState::Playing:
            // Brings back the pictures that GameOver hid, since play can resume on the same
            // target.
            SetRenderers(true);
            StartRoutine(RotatingTarget(), "RotatingTarget");
            break;
        case GameState::GameOver: SetRenderers(false); break;
        case GameState::FinishState: StartRoutine(PlayBrokenEffect(), "PlayBrokenEffect"); break;
        case GameState::Prepare:
        case GameState::Revive: break;
    }
}

// A new Playing notice starts another routine without stopping this one; each ends only at a
// segment start that finds the game no longer playing.
Routine TargetController::RotatingTarget() {
    // The state is tested between segments only, so a segment under way when play stops still
    // turns to its end.
    while (GameManagerKnife::Instance()->GameState() == GameState::Playing) {
        Random::InitState(static_cast<int>(TickCount()));
        GameManagerKnife* manager = GameManagerKnife::Instance();
        Vector3 currentAngles = transform()->eulerAngles();
        // The duration follows from the angle, so the average speed is the same for small and
        // large segments: 180 degrees at a speed of 90 take 2 seconds, 90 degrees take 1.
        int angle = Random::Range(minRotatingAngle, maxRotatingAngle);
        Vector3 endAngles{0, 0, EndAngleZ(currentAngles.z, angle)};
        float rotatingTime = static_cast<float>(angle) / manager->TargetRotatingSpeed();
        const std::vector<LerpType>& curves = manager->ListLerpType();
        // The size serves as an exclusive upper bound, so the last curve can be drawn and the
        // index stays in range; the list must hold at least one curve.
        LerpType lerpType = curves[static_cast<size_t>(Random::Range(0, static_cast<int>(curves.size())))];

        float t = 0;
        while (t < rotatingTime) {
            t += Time::deltaTime();
            // The ratio overshoots 1 on the last step; only the eased value is clamped.
            float k = Mathf::Clamp01(EasyType::MatchedLerpType(lerpType, t / rotatingTime));
            // The angles are blended as plain numbers, so an end beyond a full circle keeps the
            // chosen direction: from 350 by +100 the end is 450, and the target turns 100 degrees
            // forward instead of 260 back to 90.
            transform()->SetEulerAngles(Vector3::LerpUnclamped(currentAngles, endAngles, k));
            co_await NextFrame{};
        }
    }
}

// Neither direction flag set leaves the end at 0: the target eases back to angle 0 by the plain
// numeric difference and rests there.
float TargetController::EndAngleZ(float currentZ, int angle) const {
    // currentStateOfLevel indexes the table directly and must name an existing row.
    const NormalStateConfig& config =
        GameManagerKnife::Instance()->listNormalStateConfig[static_cast<size_t>(currentStateOfLevel)];
    float a = static_cast<float>(angle);
    if (config.antiClockVise && !config.clockVise) return currentZ + a;
    if (config.clockVise && !config.antiClockVise) return currentZ - a;
    // With both flags set the direction is drawn again for each segment, so the target may reverse
    // from one segment to the next.
    if (config.clockVise && config.antiClockVise) return Random::value() <= 0.5f ? currentZ + a : currentZ - a;
    return 0.0f;
}

Routine TargetController::Bouncing() {
    co_await NextFrame{};
    Vector2 startPos = transform()->position();
    Vector2 endPos = startPos + Vector2{0, hopHeight};
    float bouncingTime = hopSeconds;
    float t = 0;
    // Time is added before the position is set, so the last step has a ratio of 1 or more: frames
    // of 0.02 s give 0.4, 0.8 and 1.2.
    while (t < bouncingTime) {
        t += Time::deltaTime();
        transform()->SetPosition(Vector3{Vector2::Lerp(startPos, endPos, t / bouncingTime)});
        co_await NextFrame{};
    }
    t = 0;
    while (t < bouncingTime) {
        t += Time::deltaTime();
        transform()->SetPosition(Vector3{Vector2::Lerp(endPos, startPos, t / bouncingTime)});
        co_await NextFrame{};
    }
}

// Waits one physics step so that every knife and item has left the target first.
Routine TargetController::PlayBrokenEffect() {
    co_await FixedStep{};
    // Only the target's own picture and collider are switched off; renderers on its children are
    // left alone, unlike in SetRenderers.
    if (spRender) spRender->SetEnabled(false);
    if (circleCollider) circleCollider->SetEnabled(false);
    GameManagerKnife* manager = GameManagerKnife::Instance();
    // A boss is replaced by the explosion effect alone, so its pieces are never thrown by this
    // routine.
    if (manager->IsBossState()) {
        manager->PlayBossExplodeParticle(transform()->position());
        co_return;
    }
    for (size_t i = 0; i < brokenPieces.size(); ++i) {
        if (Rigidbody2D* piece = brokenPieces[i].get())
            BoardImpulse::ScatterPiece(*piece, transform()->position(), pieceImpulse, pieceTorque, true);
        // Spreads the throws over successive frames. An empty slot still uses up its frame, so the
        // timing of later pieces does not depend on gaps in the list.
        co_await NextFrame{};
    }
}
