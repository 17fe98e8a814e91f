#include "content/AutoPlayer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/InputModule.h"
#include "engine/ui/RectTransform.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/ObstacleController.h"
#include "game/board/StaticKnifeController.h"
#include "game/board/TargetController.h"
#include "game/flow/GameManagerKnife.h"
#include "game/screens/UIManagerKnife.h"

namespace {
// Where the autoplayer taps to throw: the middle of the frame, away from every button.
constexpr Vector2 kThrowTap{0.5f, 0.5f};

// Where the knife's line crosses the target's width, -1 (its left edge) to 1 (its right).
float LandingSide(const DynamicKnifeController& knife, const TargetController& target) {
    const float radius = target.GetComponent<CircleCollider2D>()->WorldRadius();
    const float offset = knife.transform()->position().x - target.transform()->position().x;
    return std::clamp(offset / radius, -1.0f, 1.0f);
}

// How far below the target's centre the knife meets its rim, in radii.
float LandingDepth(const DynamicKnifeController& knife, const TargetController& target) {
    const float side = LandingSide(knife, target);
    return std::sqrt(1.0f - side * side);
}

// Brings an angle into -180 up to, but not including, 180. fmod keeps the sign, so a negative
// remainder needs a full turn added: 350 becomes -10, and -190 becomes 170.
float WrapDegrees(float angle) {
    angle = std::fmod(angle + 180.0f, 360.0f);
    if (angle < 0) angle += 360.0f;
    return angle - 180.0f;
}

}  // namespace

AutoPlayer::AutoPlayer(InputModule& playerInput, std::optional<HumanTiming> humanTiming)
    : input(playerInput), human(humanTiming), timingErrors(humanTiming ? humanTiming->seed : 0) {}

void AutoPlayer::SampleInput() {
    GameManagerKnife* manager = GameManagerKnife::Instance();
    if (!manager) return;
    if (manager->GetInstanceID() != managerId) {
        managerId = manager->GetInstanceID();
        framesOnScreen = 0;
        sampleCount = 0;
    }
    ++framesOnScreen;
    if (manager->targetControl) FollowTarget(*manager->targetControl);
    if (manager->GameState() == GameState::Playing) Throw(*manager);
    else PressButtons(*manager);
}

void AutoPlayer::FollowTarget(const TargetController& target) {
    const float angle = target.transform()->eulerAngles().z;
    const double now = Time::time();
    float unwrapped = angle;
    // Taking the shortest way round keeps the angle continuous: after 350, a reading of 5 is
    // stored as 365. This holds while the target turns less than 180 degrees between samples.
    if (sampleCount > 0) unwrapped = samples[0].angle + WrapDegrees(angle - samples[0].angle);
    samples[2] = samples[1];
    samples[1] = samples[0];
    samples[0] = {unwrapped, now};
    sampleCount = std::min(sampleCount + 1, 3);
}

// Turn of the target over the next `seconds`, from its speed and the change of that speed.
float AutoPlayer::PredictedTurn(float seconds) const {
    // With fewer than two samples, or no time passed between them, the target is taken as standing
    // still.
    if (sampleCount < 2) return 0;
    const double dt = samples[0].time - samples[1].time;
    if (dt <= 0) return 0;
    const float speed = static_cast<float>((samples[0].angle - samples[1].angle) / dt);
    float change = 0;
    if (sampleCount == 3) {
        const double dtEarlier = samples[1].time - samples[2].time;
        if (dtEarlier > 0) {
            const float earlierSpeed = static_cast<float>((samples[1].angle - samples[2].angle) / dtEarlier);
            change = static_cast<float>((speed - earlierSpeed) / dt);
        }
    }
    // Angles 10, 12 and 15 taken 0.02 s apart give speeds 100 and 150, so a change of 2500; 0.1 s
    // ahead the turn is 15 + 12.5 = 27.5 degrees.
    return speed * seconds + 0.5f * change * seconds * seconds;
}

void AutoPlayer::PressButtons(GameManagerKnife& manager) {
    if (framesOnScreen < settleFrames) return;
    UIManagerKnife* screens = UIManagerKnife::Instance();
    if (!screens) return;
    if (manager.GameState() == GameState::Prepare && TapIfShown(screens->playBtn.get())) return;
    if (manager.GameState() == GameState::GameOver) TapIfShown(screens->restartBtn.get());
}

bool AutoPlayer::TapIfShown(const GameObject* button) {
    if (!button || !button->activeInHierarchy()) return false;
    const auto* rect = dynamic_cast<const RectTransform*>(button->transform());
    if (!rect) return false;
    const Rect px = rect->WorldRectPx();
    const Vector2 frame = input.PlayAreaPixels();
    // Viewport y runs opposite to pixel y, hence the subtraction: a button centred at (270, 720)
    // in a 540 x 960 play area is tapped at (0.5, 0.25).
    Tap({(px.x + px.width / 2) / frame.x, 1.0f - (px.y + px.height / 2) / frame.y});
    framesOnScreen = 0;  // one press per screen; wait again if it stays
    return true;
}

void AutoPlayer::Tap(Vector2 viewport) {
    input.PointerDown(viewport);
    input.PointerUp(viewport);
}

void AutoPlayer::Throw(GameManagerKnife& manager) {
    if (manager.disableTouch || !manager.currentDynamicKnifeControl || !manager.targetControl) return;
    if (sampleCount < 3) return;
    const uint64_t knifeId = manager.currentDynamicKnifeControl->GetInstanceID();
    const float flight = FlightSeconds(manager);
    const bool press = human ? HumanPressLands(manager, knifeId, flight)
                             : WorthThrowing(knifeId, LandingMargin(manager, 0, flight, machineDoubtPerSecond));
    if (press) Tap(kThrowTap);
}

float AutoPlayer::FlightSeconds(const GameManagerKnife& manager) const {
    const DynamicKnifeController& knife = *manager.currentDynamicKnifeControl;
    const TargetController& target = *manager.targetControl;
    const float knifeHeight = knife.GetComponent<BoxCollider2D>()->size().y * knife.transform()->lossyScale().y;
    const float radius = target.GetComponent<CircleCollider2D>()->WorldRadius();
    const float landingY = target.transform()->position().y - LandingDepth(knife, target) * radius - knifeHeight / 2;
    const float distance = std::fabs(landingY - knife.transform()->position().y);
    // The flight advances one physics step per frame, then sticks on the frame after.
    const float flightFrames = std::ceil(distance / manager.knifeUpSpeed / Time::fixedDeltaTime()) + 1;
    return flightFrames * Time::deltaTime();
}

// The demand loosens as the knife waits. Before patienceSeconds only a margin of 0 or more throws,
// and the best miss is remembered; after that, matching it is enough. With a best of -4, a margin
// of -5 at 3.5 s still waits and -4 throws; from 6 s anything does.
bool AutoPlayer::WorthThrowing(uint64_t knifeId, float margin) {
    const double now = Time::timeAsDouble();
    const uint64_t frame = Time::frameCount();
    // The wait counts from the first frame this knife could be thrown, without a break.
    if (knifeId != waitingKnife || frame != lastWaitingFrame + 1) {
        waitingKnife = knifeId;
        waitingSince = now;
        bestMargin = -std::numeric_limits<float>::infinity();
    }
    lastWaitingFrame = frame;
    const double waited = now - waitingSince;
    if (margin >= 0 || waited >= 2 * patienceSeconds) return true;
    if (waited >= patienceSeconds) return margin >= bestMargin;
    bestMargin = std::max(bestMargin, margin);
    return false;
}

// A person watches the board and picks the moment the landing point sits in the middle of the
// best gap coming up; the press then lands off by its error. An early press goes as soon as
// the chosen moment is that close; a late one is committed when the moment arrives.
bool AutoPlayer::HumanPressLands(const GameManagerKnife& manager, uint64_t knifeId, float flightSeconds) {
    const double now = Time::timeAsDouble();
    const float frame = Time::deltaTime();
    if (knifeId != aimedKnife) {
        aimedKnife = knifeId;
        aimedSince = now;
        pressError = human->errorSeconds * NormalDraw();
        pressAt = -1;
    }
    if (pressAt < 0) {
        float bestDelay = 0;
        float best = -std::numeric_limits<float>::infinity();
        for (int step = 0; step * frame <= aimHorizonSeconds; ++step) {
            const float margin = LandingMargin(manager, step * frame, flightSeconds, 0);
            if (margin > best) {
                best = margin;
                bestDelay = step * frame;
            }
        }
        // Only a real gap is worth the throw, unless the board has not opened one for long.
        const bool worth = best >= 0 || now - aimedSince >= 2 * patienceSeconds;
        if (worth && bestDelay <= std::max(0.0f, -pressError)) pressAt = now + bestDelay + pressError;
    }
    // Presses land on frames: the one nearest the intended moment.
    return pressAt >= 0 && now >= pressAt - frame / 2;
}

float AutoPlayer::NormalDraw() {
    constexpr double kSpan = 4294967296.0;
    const double u1 = (timingErrors.NextUInt() + 1.0) / kSpan;  // (0, 1]: the logarithm stays finite
    const double u2 = timingErrors.NextUInt() / kSpan;
    return static_cast<float>(std::sqrt(-2 * std::log(u1)) * std::cos(2 * std::numbers::pi * u2));
}

// The rays see the board at the press, the knife's body meets it in the last frames of the flight.
float AutoPlayer::LandingMargin(const GameManagerKnife& manager, float delay, float flightSeconds, float doubt) const {
    const TargetController& target = *manager.targetControl;
    const Vector3 centre = target.transform()->position();
    const float frame = Time::deltaTime();
    const float moments[] = {0,
                             flightSeconds - 3 * frame,
                             flightSeconds - 2 * frame,
                             flightSeconds - frame,
                             flightSeconds,
                             flightSeconds + frame};
    // The knife flies straight up its own line, which meets a target off that line round its side.
    const float landingAngle =
        -90.0f + std::asin(LandingSide(*manager.currentDynamicKnifeControl, target)) * Mathf::Rad2Deg;
    const Transform* board = target.transform();
    float margin = std::numeric_limits<float>::infinity();
    for (int i = 0; i < board->childCount(); ++i) {
        const GameObject* item = board->GetChild(i)->gameObject();
        if (!item->activeInHierarchy() || !item->CompareTag("Finish")) continue;
        const bool wide = item->GetComponent<ObstacleController>() != nullptr;
        const float clearance = wide ? obstacleClearance : knifeClearance;
        const Vector3 at = item->transform()->position();
        const float angleNow = std::atan2(at.y - centre.y, at.x - centre.x) * Mathf::Rad2Deg;
        for (float moment : moments) {
            const float fromLanding = WrapDegrees(angleNow + PredictedTurn(delay + moment) - landingAngle);
            margin = std::min(margin, std::fabs(fromLanding) - (clearance + doubt * moment));
        }
    }
    return margin;
}
