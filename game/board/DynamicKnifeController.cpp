#include "game/board/DynamicKnifeController.h"

#include <cmath>

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "game/audio/SoundManager.h"
#include "game/board/BoardImpulse.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/GameMoments.h"

using knifeByFernhollow::SoundManager;

namespace {
constexpr float failTorque = 10.0f;
constexpr float flyOffLifetime = 2.0f;
// A parked knife counts as "never moved" while its creation spot is still the zero vector.
constexpr float unsetSqrMagnitude = 9.99999944e-11f;
// Beyond a tenth of the screen past any edge the dropped knife has left the screen.
constexpr float offScreenMargin = 0.1f;

bool IsBlocking(const Collider2D* collider) { return collider && collider->CompareTag("Finish"); }

Vector3 Flat(Vector2 p) { return Vector3{p.x, p.y, 0}; }
}  // namespace

// Its own parts are found at once: a knife brought up may see the finish before its first frame.
void DynamicKnifeController::Awake() {
    rigid = GetComponent<Rigidbody2D>();
    boxCollider = GetComponent<BoxCollider2D>();
}

void DynamicKnifeController::Start() { targetControl = FindObjectOfType<TargetController>(); }

void DynamicKnifeController::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &DynamicKnifeController::OnGameStateChanged);
}

void DynamicKnifeController::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &DynamicKnifeController::OnGameStateChanged);
}

void DynamicKnifeController::OnGameStateChanged(GameState state) {
    if (state == GameState::FinishState) FlyOffTarget();
}

Vector2 DynamicKnifeController::ColliderWorldSize() const {
    if (!boxCollider) return {};
    Vector3 scale = transform()->lossyScale();
    Vector2 size = boxCollider->size();
    return {size.x * std::fabs(scale.x), size.y * std::fabs(scale.y)};
}

void DynamicKnifeController::MoveToPosition(Vector2 pos, float time) {
    if (originalPos.sqrMagnitude() < unsetSqrMagnitude) originalPos = transform()->position();
    TakeBackIntoHand();
    StartRoutine(MovingToPos(pos, time), "MovingToPos");
}

// A continue gives back a knife stuck in the target or one still falling after its failure:
// it leaves the target, or stops falling, and stands upright in the hand.
void DynamicKnifeController::TakeBackIntoHand() {
    if (currentPhase == Phase::Stuck) transform()->SetParent(nullptr, true);
    if (currentPhase == Phase::Dropping) {
        StopRoutine("DisableObject");
        SettleBody();
    }
    if (currentPhase != Phase::Held) transform()->SetEulerAngles(Vector3::zero());
    currentPhase = Phase::Held;
}

// Still and solid again, as a held knife is.
void DynamicKnifeController::SettleBody() {
    rigid->SetBodyType(RigidbodyType2D::Static);
    boxCollider->SetEnabled(true);
}

Routine DynamicKnifeController::MovingToPos(Vector2 pos, float time) {
    Vector2 startPos = transform()->position();
    float t = 0;
    while (t < time) {
        t += Time::fixedDeltaTime();
        transform()->SetPosition(Flat(Vector2::Lerp(startPos, pos, t / time)));
        co_await NextFrame{};
    }
}

void DynamicKnifeController::MoveUp(float speed) {
    currentPhase = Phase::Flying;
    StartRoutine(MovingUp(speed, CastThrowRays()), "MovingUp");
}

// A blocking object under either edge of the knife wins over what lies above its centre.
DynamicKnifeController::KeptHit DynamicKnifeController::CastThrowRays() const {
    float h = ColliderWorldSize().x * 0.5f;
    Vector2 p = transform()->position();
    RaycastHit2D hit = Physics2D::Raycast({p.x - h, p.y}, Vector2::up(), rayLength);
    if (!IsBlocking(hit.collider)) hit = Physics2D::Raycast({p.x + h, p.y}, Vector2::up(), rayLength);
    if (!IsBlocking(hit.collider)) hit = Physics2D::Raycast(p, Vector2::up(), rayLength);
    if (!hit) return KeptHit{nullptr, p + Vector2{0, rayLength}};
    return KeptHit{hit.collider, hit.point};
}

// With no hit at all the knife flies the rays' full reach and fails there.
Routine DynamicKnifeController::MovingUp(float speed, KeptHit hit) {
    Vector2 startPos = transform()->position();
    Vector2 endPos = hit.point - Vector2{0, ColliderWorldSize().y * 0.5f};
    float movingTime = Vector3::Distance(transform()->position(), Flat(endPos)) / speed;
    float t = 0;
    float placedAt = Time::fixedTime();
    while (t < movingTime) {
        t += Time::fixedDeltaTime();
        transform()->SetPosition(Flat(Vector2::Lerp(startPos, endPos, t / movingTime)));
        placedAt = Time::fixedTime();
        co_await NextFrame{};
    }
    // On a frame without a physics step nothing has met the knife at its last place yet: an
    // apple at the landing point would see it only after the stage is over.
    if (Time::fixedTime() == placedAt) co_await FixedStep{};
    Collider2D* reached = hit.collider.get();
    bool reachedTarget = reached && reached->GetComponent<CircleCollider2D>();
    if (IsBlocking(reached) || oneTimeGameOver || !reachedTarget) Fail();
    else Stick(*reached);
}

void DynamicKnifeController::Fail() {
    currentPhase = Phase::Dropping;
    oneTimeGameOver = false;
    GameManagerKnife::Instance()->disableTouch = true;
    SoundManager* sound = SoundManager::Instance();
    sound->PlaySound(sound->gameOver, true, 1.0f);
    GameMoments::KnifeBounced.Invoke(Vector2(transform()->position()) + Vector2{0, ColliderWorldSize().y / 2});
    boxCollider->SetEnabled(false);
    // It drops, spinning, from where it stopped.
    rigid->SetBodyType(RigidbodyType2D::Dynamic);
    rigid->AddTorque(failTorque, ForceMode2D::Impulse);
    StartRoutine(DisableObject(), "DisableObject");
}

Routine DynamicKnifeController::DisableObject() {
    while (gameObject()->activeInHierarchy()) {
        Vector3 v = Camera::main()->WorldToViewportPoint(transform()->position());
        bool leftScreen = v.y >= 1 + offScreenMargin || v.y <= -offScreenMargin || v.x >= 1 + offScreenMargin ||
                          v.x <= -offScreenMargin;
        if (leftScreen) {
            // Parked below the screen, ready for a continue to bring it back.
            currentPhase = Phase::Held;
            SettleBody();
            transform()->SetPosition(Flat(originalPos));
            transform()->SetEulerAngles(Vector3::zero());
            gameObject()->SetActive(false);
            GameManagerKnife::Instance()->GameOver();
            co_return;
        }
        co_await NextFrame{};
    }
}

// Whatever x the ray had, the knife sticks at the lowest point of the target circle.
void DynamicKnifeController::Stick(Collider2D& targetBody) {
    currentPhase = Phase::Stuck;
    SoundManager* sound = SoundManager::Instance();
    sound->PlaySound(sound->hitTarget, true, 1.0f);
    Transform* target = targetBody.transform();
    float r = targetBody.GetComponent<CircleCollider2D>()->WorldRadius();
    Vector3 centre = target->position();
    transform()->SetPosition(Vector3{centre.x, centre.y - r, 0});
    transform()->SetParent(target, true);
    if (auto* bouncing = target->GetComponent<TargetController>()) bouncing->BounceTarget();

    GameManagerKnife* manager = GameManagerKnife::Instance();
    manager->PlayHitTargetParticle(transform()->position());
    GameMoments::KnifeStuck.Invoke(transform()->position());
    if (manager->IsOutOfKnifeCount()) {
        // Set before the finish is announced: this knife reacts to it at once.
        forceUp = lastKnifeForceUp;
        torque = lastKnideTorque;
        manager->FinishState();
    } else {
        manager->MoveKnifeToKnifePosition();
        forceUp = normalKnifeForceUp;
        torque = normalKnifeTorque;
    }
}

// Only a flight can fail: knives held in the hand and knives at rest never strike anything.
// When the flight meets a knife stuck in the target, both show the strike.
void DynamicKnifeController::OnTriggerEnter2D(Collider2D* other) {
    if (oneTimeCall || oneTimeGameOver) return;
    respawnTag = !other->CompareTag("Respawn");
    if (!other->CompareTag("Finish") || !respawnTag) return;
    const bool strike = StrikesInFlight(*other);
    if (!strike && !ShowsStrikeOfFlight(*other)) return;
    if (strike) oneTimeGameOver = true;
    Vector2 p = transform()->position();
    GameManagerKnife::Instance()->PlayHitTargetParticle(p - Vector2{0, 1});
}

// Every blocking object on the board stops a flight; a knife still held in the hand is not on it.
bool DynamicKnifeController::StrikesInFlight(const Collider2D& other) const {
    if (currentPhase != Phase::Flying) return false;
    const auto* knife = other.GetComponent<DynamicKnifeController>();
    return !knife || knife->phase() == Phase::Stuck;
}

bool DynamicKnifeController::ShowsStrikeOfFlight(const Collider2D& other) const {
    const auto* knife = other.GetComponent<DynamicKnifeController>();
    return currentPhase == Phase::Stuck && knife && knife->phase() == Phase::Flying;
}

// The last knife shoots straight up; the others fly outward from the centre. The impulse acts
// at the target's centre, off the knife's own, which adds to the spin.
void DynamicKnifeController::FlyOffTarget() {
    boxCollider->SetEnabled(false);
    Vector2 centre = targetControl ? Vector2{targetControl->transform()->position()} : Vector2{};
    Vector2 d = forceUp == lastKnifeForceUp ? Vector2::up() : (Vector2{transform()->position()} - centre).normalized();
    BoardImpulse::Release(*rigid, d * forceUp, centre, torque);
    Object::Destroy(gameObject(), flyOffLifetime);
}
