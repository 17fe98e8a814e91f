#include "game/board/CoinController.h"

#include "game/audio/SoundManager.h"
#include "game/board/BoardImpulse.h"
#include "game/board/BoardItem.h"
#include "game/economy/CoinManager.h"
#include "game/flow/GameManagerKnife.h"
#include "game/fx/GameMoments.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::SoundManager;

namespace {
constexpr float hitPieceImpulse = 10.0f;
constexpr float hitPieceTorque = 5.0f;
constexpr float flightPieceImpulse = 8.0f;
constexpr float flightPieceTorque = 4.0f;
constexpr float flyOffImpulse = 10.0f;
constexpr float flyOffTorque = 3.0f;
constexpr float minLaunchImpulse = 20.0f;
constexpr float maxLaunchImpulse = 40.0f;
constexpr float launchTorque = 3.0f;
}  // namespace

// Its own parts are found at once: a gift apple is launched in the frame it is cloned.
void CoinController::Awake() {
    rigid = GetComponent<Rigidbody2D>();
    spRender = GetComponent<SpriteRenderer>();
    boxCollider = GetComponent<BoxCollider2D>();
}

// A rim apple is placed under the target after its clone woke, so the target is known only now.
void CoinController::Start() {
    Transform* parent = transform()->parent();
    target = parent ? parent->gameObject() : nullptr;
}

void CoinController::OnEnable() {
    GameManagerKnife::GameStateChanged.Subscribe(this, &CoinController::OnGameStateChanged);
}

void CoinController::OnDisable() {
    GameManagerKnife::GameStateChanged.Unsubscribe(this, &CoinController::OnGameStateChanged);
}

// Every apple still on the rim gets the same upward push at the target's centre.
void CoinController::OnGameStateChanged(GameState state) {
    if (state != GameState::FinishState || !rigid) return;
    Vector2 centre = BoardItem::PushCentre(target, *transform());
    BoardImpulse::Release(*rigid, Vector2::up() * flyOffImpulse, centre, flyOffTorque);
}

// Contacts are taken only from a flying knife while playing; the switched-off collider makes
// sure a burst apple never pays twice, even for contacts reported in the same step.
void CoinController::OnTriggerEnter2D(Collider2D* other) {
    if (GameManagerKnife::Instance()->GameState() != GameState::Playing || !other->CompareTag("Finish")) return;
    if (!boxCollider || !boxCollider->enabled()) return;
    PlayBurstSound();
    CoinManager::Instance()->AddCoins(1);
    GameMoments::ApplePaid.Invoke(transform()->position(), transform()->up());
    transform()->SetParent(nullptr, true);
    Hide();
    ScatterPiecesAndGo(hitPieceImpulse, hitPieceTorque);
}

void CoinController::PlayBurstSound() {
    SoundManager* sound = SoundManager::Instance();
    sound->PlaySound(sound->hitCoin, true, 1.0f);
}

void CoinController::Hide() {
    if (spRender) spRender->SetEnabled(false);
    if (boxCollider) boxCollider->SetEnabled(false);
}

// The pieces fly apart from the apple's centre; the apple itself goes at the end of the frame.
void CoinController::ScatterPiecesAndGo(float pieceImpulse, float pieceTorque) {
    Vector2 centre = transform()->position();
    for (const Ref<Rigidbody2D>& piece : coinPieces)
        if (piece) BoardImpulse::ScatterPiece(*piece, centre, pieceImpulse, pieceTorque, false);
    Object::Destroy(gameObject());
}

void CoinController::PlayRewardCoinsEffect() {
    float r = Random::Range(minLaunchImpulse, maxLaunchImpulse);
    BoardImpulse::Release(*rigid, Vector2{0, r}, transform()->position(), launchTorque);
    StartRoutine(RewardingCoinsEffect(), "RewardingCoinsEffect");
}

Routine CoinController::RewardingCoinsEffect() {
    while (rigid && rigid->velocity().y > 0) co_await NextFrame{};
    PlayBurstSound();
    Hide();
    GameManagerKnife::Instance()->PlayCoinExplodeParticle(transform()->position());
    ScatterPiecesAndGo(flightPieceImpulse, flightPieceTorque);
}
