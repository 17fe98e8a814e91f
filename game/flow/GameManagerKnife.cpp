#include "game/flow/GameManagerKnife.h"

#include <algorithm>
#include <cmath>

#include "engine/fx/ParticleSystem.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/platform/Device.h"
#include "engine/platform/Input.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundManager.h"
#include "game/board/CoinController.h"
#include "game/board/DynamicKnifeController.h"
#include "game/board/TargetController.h"
#include "game/collection/CharacterManager.h"
#include "game/economy/CoinManager.h"
#include "game/flow/StateManager.h"
#include "game/fx/GameMoments.h"
#include "game/screens/UIManagerKnife.h"

using knifeByFernhollow::CoinManager;
using knifeByFernhollow::SoundManager;
using knifeByFernhollow::StateManager;

Event<GameState> GameManagerKnife::GameStateChanged;
int GameManagerKnife::paggingCount = 0;
Ref<GameManagerKnife> GameManagerKnife::instance;
// GameOver, FinishState and RestartTrue set it; HomePageClick and FirstStartReset clear it.
// CreateObjects reads it once the board is full.
bool GameManagerKnife::isRestart = false;
std::set<std::string> GameManagerKnife::unservedSavedPoints;

// A new run starts as a fresh process would: no manager, no restart, the page at 0.
const bool GameManagerKnife::staticsRegistered = StaticState::Register([] {
    // Listeners left from the previous run are dropped here, so a new run raises the event only to
    // those that subscribe again.
    GameStateChanged.Clear();
    paggingCount = 0;
    isRestart = false;
    instance = nullptr;
    unservedSavedPoints.clear();
});

namespace {

// Viewport coordinates run from (0, 0) at the bottom left to (1, 1) at the top right; values
// outside that range lie off screen. Needs a main camera.
Vector2 ViewportToWorld(float x, float y) {
    Vector3 world = Camera::main()->ViewportToWorldPoint({x, y, 0});
    return {world.x, world.y};
}

Vector3 Flat(Vector2 p) { return {p.x, p.y, 0}; }

void PlaySoundEntry(Sound& entry) { SoundManager::Instance()->PlaySound(entry, true, 1.0f); }
}  // namespace

// ------------------------------------------------------------------ lifecycle

void GameManagerKnife::Awake() {
    // A newer game manager replaces the older one: each scene load brings a fresh one.
    if (instance && instance.get() != this) Object::DestroyImmediate(instance->gameObject());
    // Assigned after the old manager is destroyed, because that manager's OnDestroy clears
    // instance while it still points to it.
    instance = this;
}

void GameManagerKnife::OnDestroy() {
    // The comparison keeps a manager that has already been replaced from clearing the pointer to
    // its successor.
    if (instance.get() == this) instance = nullptr;
}

// The board stays out of sight until play begins: a load that opens on the home screen
// shows no target behind it, not even while the board fills.
// A load that did not wait for the stage's pictures (the shop's way back) waits now and loads
// again once they are in.
void GameManagerKnife::Start() {
    Device::SetTargetFrameRate(60);
    targetControl->SetRenderers(false);
    if (PlayerPrefs::GetInt(FirstTimeFlag_PPK, 0) == 0) FirstStartReset();
    else if (!NextStatePicturesArrived()) ReloadOnceStatePicturesArrived();
    else PrepareGame();
}

void GameManagerKnife::ReloadOnceStatePicturesArrived() {
    if (arrivalSpinner) arrivalSpinner->SetActive(true);
    LoadScene(SceneManager::GetActiveScene().name(), 0);
}

// The first load of a run prepares nothing: it resets the progress and loads the scene again.
void GameManagerKnife::FirstStartReset() {
    // Set before the reload so that the next Start finds 1 and prepares a stage; otherwise each
    // load would only trigger another one.
    PlayerPrefs::SetInt(FirstTimeFlag_PPK, 1);
    paggingCount = 0;
    isRestart = false;
    StateManager::Instance()->ResetState();
    StartRoutine(LoadingScene(SceneManager::GetActiveScene().name(), 0), "LoadingScene");
}

// Back to 0, so the first load of the next run goes through FirstStartReset again.
void GameManagerKnife::OnApplicationQuit() { PlayerPrefs::SetInt(FirstTimeFlag_PPK, 0); }

// ------------------------------------------------------------------ state machine

void GameManagerKnife::SetGameState(::GameState next) {
    // Entering the current state again raises no event: a continue while already Playing still
    // brings up a knife, but listeners hear nothing.
    if (next == gameState) return;
    gameState = next;
    GameStateChanged.Invoke(next);
}

// The order matters. The template gets its picture before HandleState clones it into the pool, the
// throw position is known before any knife is brought up, and the rim points exist before
// CreateObjects draws from them. isBossState is cleared first because CreateBossState, reached
// through HandleState, may set it.
void GameManagerKnife::PrepareGame() {
    SetGameState(::GameState::Prepare);
    GiveTemplateSelectedKnife();
    isBossState = false;
    ComputeKnifePosition();
    FillTargetPositions();
    InitialiseBossSavedPoint();
    HandleState();
    // Taps stay locked for knifeDelayTime even if play begins at once.
    disableTouch = true;
    StartRoutine(EnableTouch(knifeDelayTime), "EnableTouch");
}

void GameManagerKnife::GiveTemplateSelectedKnife() {
    CharacterManager* catalogue = CharacterManager::Instance();
    std::shared_ptr<Sprite> picture = catalogue->PictureOf(catalogue->SelectedIndex());
    auto* renderer = dynamicKnifeTemplate->GetComponent<SpriteRenderer>();
    // Changing the template is enough, as each knife of the pool is cloned from it later. Without
    // a picture for the selected index the template keeps its own.
    if (picture && renderer) renderer->sprite = picture;
}

// Bottom centre of the screen, raised by the knife's collider height over 0.3.
void GameManagerKnife::ComputeKnifePosition() {
    // With a collider 0.6 high the knife waits 0.6 / 0.3 = 2 world units above the bottom edge.
    const float height = dynamicKnifeTemplate->GetComponent<BoxCollider2D>()->size().y;
    knifePosition = ViewportToWorld(0.5f, 0.0f) + Vector2{0.0f, height / 0.3f};
}

void GameManagerKnife::PlayingGame() {
    SetGameState(::GameState::Playing);
    MoveKnifeToKnifePosition();
}

void GameManagerKnife::Revive() { SetGameState(::GameState::Revive); }

void GameManagerKnife::GameOver() {
    SetGameState(::GameState::GameOver);
    // The retry goes straight into play. The progress reset below makes the next HandleNormalState
    // start from the saved point, since it takes a progress of 0 as a fresh attempt.
    isRestart = true;
    StateManager::Instance()->ResetState();
    // Leaves only the first dot of each group lit.
    LightPaggingDots(0);
}

void GameManagerKnife::SetContinueGame() {
    // A continue before any throw has no thrown knife to give back: the pool holds no knife
    // beyond the stage's own, so the count stays and the waiting knife is brought up again.
    if (knifeCount < static_cast<int>(listDynamicKnifeControl.size())) knifeCount += 1;
    // After the last of 7 knives is thrown the count is 0. The continue makes it 1, so
    // MoveKnifeToKnifePosition takes slot 0, the very knife thrown last, and its icon lights
    // again.
    UpdateKnifeIcons();
    SetGameState(::GameState::Playing);
    MoveKnifeToKnifePosition();
}

void GameManagerKnife::FinishState() {
    SetGameState(::GameState::FinishState);
    isRestart = true;
    SoundManager* sounds = SoundManager::Instance();
    if (!isBossState) {
        PlaySoundEntry(sounds->finishState);
        return;
    }
    // Only a boss moves the saved points on. A normal stage leaves them alone, and its progress is
    // advanced by the next load in HandleNormalState.
    PlaySoundEntry(sounds->bossExplode);
    AdvanceAfterBoss();
}

void GameManagerKnife::MoveKnifeToKnifePosition() {
    // Needs knifeCount from 1 up to the pool size. At 0 the index becomes -1, which turns into the
    // largest size_t, and at() throws.
    currentDynamicKnifeControl = listDynamicKnifeControl.at(static_cast<size_t>(knifeCount - 1));
    currentDynamicKnifeControl->gameObject()->SetActive(true);
    currentDynamicKnifeControl->MoveToPosition(knifePosition, knifeDelayTime);
    // The wait equals the travel time given to MoveToPosition, so taps open about when the knife
    // arrives. The lock itself was set earlier, by PrepareGame or ThrowKnife.
    StartRoutine(EnableTouch(knifeDelayTime), "EnableTouch");
}

void GameManagerKnife::EnableTouchFromKnife() { StartRoutine(EnableTouch(knifeDelayTime), "EnableTouch"); }

void GameManagerKnife::HomePageClick() { isRestart = false; }

void GameManagerKnife::RestartTrue() { isRestart = true; }

void GameManagerKnife::PutAwayWaitingKnife() {
    // A knife already in flight is not Held and stays visible.
    if (currentDynamicKnifeControl && currentDynamicKnifeControl->phase() == DynamicKnifeController::Phase::Held)
        currentDynamicKnifeControl->gameObject()->SetActive(false);
}

void GameManagerKnife::LoadScene(std::string sceneName, float delay) {
    StartRoutine(LoadingScene(std::move(sceneName), delay), "LoadingScene");
}

Routine GameManagerKnife::EnableTouch(float delay) {
    co_await WaitForSeconds{delay};
    disableTouch = false;
}

// A reload of the play scene prepares the next stage at once: it is built only once that stage's
// pictures are in, the spinner turning over the curtain meanwhile.
Routine GameManagerKnife::LoadingScene(std::string sceneName, float delay) {
    co_await WaitForSeconds{delay};
    const bool playScene = sceneName == SceneManager::GetActiveScene().name();
    while (playScene && !NextStatePicturesArrived()) {
        if (arrivalSpinner) arrivalSpinner->SetActive(true);
        co_await NextFrame{};
    }
    SceneManager::LoadScene(sceneName);
}

// ------------------------------------------------------------------ taps

// Only a knife held at (or on its way to) the throw position can be thrown: a lock cleared
// early (the exit dialog's No) never throws a flying knife again.
void GameManagerKnife::Update() {
    if (gameState != ::GameState::Playing || disableTouch || !Input::GetMouseButtonDown(0)) return;
    if (currentDynamicKnifeControl && currentDynamicKnifeControl->phase() == DynamicKnifeController::Phase::Held)
        ThrowKnife();
}

// The throw's lock lasts until the next knife is brought up: an unlock still pending from the
// stage's preparation or from bringing up this knife must not end it during the flight.
void GameManagerKnife::ThrowKnife() {
    PlaySoundEntry(SoundManager::Instance()->throwKnife);
    disableTouch = true;
    StopRoutine("EnableTouch");
    // The count falls at the throw, not at the hit, so IsOutOfKnifeCount is already true while the
    // last knife flies. With 7 knives the first throw uses slot 6 and leaves a count of 6, which
    // makes slot 5 the next knife.
    knifeCount -= 1;
    currentDynamicKnifeControl->MoveUp(knifeUpSpeed);
    UpdateKnifeIcons();
}

void GameManagerKnife::UpdateKnifeIcons() {
    UIManagerKnife::Instance()->UpdateKnifesImg(knifeCount, knifeDisableColor, knifeEnableColor);
}

// ------------------------------------------------------------------ stage selection

void GameManagerKnife::InitialiseBossSavedPoint() {
    if (BossSavedPointUnset()) PlayerPrefs::SetInt(BossState_PPK, listBossStateConfig.front().FinishedState);
}

bool GameManagerKnife::BossSavedPointUnset() const {
    return PlayerPrefs::GetInt(BossState_PPK, 0) == 0 && !listBossStateConfig.empty();
}

// Saved data from another level design, or a hand-edited file, may name a stage or a boss these
// tables do not have. Such a value reads as absent and stays stored as it is; play then starts
// over at stage 1 with the first boss ahead.
int GameManagerKnife::StateSavedPoint() const {
    if (!PlayerPrefs::HasKey(StateSavedPoint_PPK)) return 1;
    const int stored = PlayerPrefs::GetInt(StateSavedPoint_PPK, 1);
    if (NormalRowServing(stored)) return stored;
    WarnUnservedSavedPoint(StateSavedPoint_PPK, stored, "play resumes at stage 1");
    return 1;
}

int GameManagerKnife::BossSavedPoint() const {
    const int stored = PlayerPrefs::GetInt(BossState_PPK, 0);
    const bool served = std::any_of(listBossStateConfig.begin(), listBossStateConfig.end(),
                                    [&](const BossStateConfig& b) { return b.FinishedState == stored; });
    // The empty table is tested here because front() below needs at least one row.
    if (stored == 0 || served || listBossStateConfig.empty()) return stored;
    WarnUnservedSavedPoint(BossState_PPK, stored, "the first boss is ahead");
    return listBossStateConfig.front().FinishedState;
}

void GameManagerKnife::WarnUnservedSavedPoint(const std::string& key, int value, const std::string& instead) {
    // insert reports false for a key already in the set, so each key is logged once per run
    // although every load reads the saved points again.
    if (!unservedSavedPoints.insert(key).second) return;
    Log::Warning("stored " + key + " " + std::to_string(value) + " is served by no row of the level tables; " +
                 instead);
}

void GameManagerKnife::HandleState() {
    const int bossSavedPoint = BossSavedPoint();
    if (testingState >= 1) HandleTestingState();
    else if (NextStateIsBoss(bossSavedPoint)) HandleBossState(bossSavedPoint);
    else HandleNormalState();
}

bool GameManagerKnife::NextStateIsBoss(int bossSavedPoint) const {
    return testingState < 1 && StateManager::Instance()->CurrentState() == bossSavedPoint;
}

// The stage number a normal stage after `stage` has: the next one, or the saved point after a reset.
int GameManagerKnife::NormalStateAfter(int stage) const { return stage != 0 ? stage + 1 : StateSavedPoint(); }

// What HandleState will show, asked before the preparation runs (and initialises the boss point).
std::vector<std::string> GameManagerKnife::NextStatePictures() const {
    const int bossSavedPoint = BossSavedPointUnset() ? listBossStateConfig.front().FinishedState : BossSavedPoint();
    if (NextStateIsBoss(bossSavedPoint)) {
        for (const BossStateConfig& row : listBossStateConfig)
            if (row.FinishedState == bossSavedPoint) return {row.BossSprite};
        return {};
    }
    const int stage = testingState >= 1 ? testingState : NormalStateAfter(StateManager::Instance()->CurrentState());
    const NormalStateConfig* row = NormalRowServing(stage);
    if (!row) return {};
    std::vector<std::string> names{row->NormalSprite};
    names.insert(names.end(), row->BrokenPiece_normal.begin(), row->BrokenPiece_normal.end());
    return names;
}

bool GameManagerKnife::NextStatePicturesArrived() const {
    if (!pictureArrived) return true;
    const std::vector<std::string> names = NextStatePictures();
    return std::all_of(names.begin(), names.end(), pictureArrived);
}

// Test mode replays one stage forever and never meets a boss.
void GameManagerKnife::HandleTestingState() {
    StateManager* progress = StateManager::Instance();
    // Without the reset, testingState would be added on top of the previous load's progress and
    // the stage would climb with each load.
    progress->ResetState();
    progress->AddState(testingState);
    if (const NormalStateConfig* row = NormalRowServing(progress->CurrentState())) ApplyNormalRow(*row);
}

// A boss shares the number of the normal stage before it, so the number does not advance.
void GameManagerKnife::HandleBossState(int bossSavedPoint) {
    auto row = std::find_if(listBossStateConfig.begin(), listBossStateConfig.end(),
                            [&](const BossStateConfig& b) { return b.FinishedState == bossSavedPoint; });
    if (row != listBossStateConfig.end()) CreateBossState(*row);
}

void GameManagerKnife::HandleNormalState() {
    StateManager* progress = StateManager::Instance();
    progress->AddState(NormalStateAfter(progress->CurrentState()) - progress->CurrentState());
    if (const NormalStateConfig* row = NormalRowServing(progress->CurrentState())) ApplyNormalRow(*row);
}

// MinState is included and MaxState is not: a row from 1 to 6 serves stages 1 to 5, and 6 belongs
// to a following row. The pointer leads into listNormalStateConfig, so it holds only while that
// table is unchanged. On null the callers set up no stage.
const NormalStateConfig* GameManagerKnife::NormalRowServing(int stage) const {
    for (const NormalStateConfig& row : listNormalStateConfig)
        if (row.MinState <= stage && stage < row.MaxState) return &row;
    return nullptr;
}

void GameManagerKnife::ApplyNormalRow(const NormalStateConfig& row) {
    targetControl->SetTargetSprite(PictureNamed(row.NormalSprite));
    std::vector<std::shared_ptr<Sprite>> pieces;
    // A piece without a picture still takes its place as null, so the list keeps the length and
    // order of the row.
    for (const std::string& piece : row.BrokenPiece_normal) pieces.push_back(PictureNamed(piece));
    targetControl->SetTargetBrokerSprite(pieces);
    CreateState(row);
}

// Looks up with find, as a lookup by operator[] would add an empty entry for each unknown name and
// is not allowed in a const method.
std::shared_ptr<Sprite> GameManagerKnife::PictureNamed(const std::string& pictureName) const {
    auto found = statePictures.find(pictureName);
    return found != statePictures.end() ? found->second : nullptr;
}

// The order of the steps fixes the order of the random draws.
void GameManagerKnife::CreateState(NormalStateConfig o) {
    targetControl->currentStateOfLevel = o.elementNo;
    ShowNormalPagging();
    // The upper bound is excluded, as for the speed: bounds of 6 and 9 give 6, 7 or 8 knives. The
    // count must be drawn before the icons and the pool, which are both sized by it.
    knifeCount = Random::Range(o.MinKnifeNumber, o.MaxKnifeNumber);
    CreateKnifeCountImages();
    listLerpType = o.LerpTypes;
    targetRotatingSpeed = static_cast<float>(Random::Range(o.MinTargetRotatingSpeed, o.MaxTargetRotatingSpeed));
    CreateKnifePool();
    // From here on the draws follow the clock: the item counts and then the rim points picked in
    // PlaceItem. The knife count and the speed above still come from the earlier sequence.
    Random::InitState(static_cast<int>(TickCount()));
    const int coins = ChanceCount(o.CoinFrequency, o.minCoinNumber, o.maxCoinNumber);
    const int staticKnives = ChanceCount(o.StaticKnifeFrequency, o.minStaticKnifeNumber, o.maxStaticKnifeNumber);
    const int obstacles = ChanceCount(o.ObstacleFrequency, o.minObstacleNumber, o.maxObstacleNumber);
    StartRoutine(CreateObjects(coins, staticKnives, obstacles), "CreateObjects");
}

// Two draws in a row: first whether this kind appears at all, then how many. With a frequency of
// 0.3 and bounds of 1 and 3, about three stages in ten get 1 or 2 items and the others none. A
// failed chance skips the second draw.
int GameManagerKnife::ChanceCount(float frequency, int min, int max) {
    return Random::value() <= frequency ? Random::Range(min, max) : 0;
}

void GameManagerKnife::CreateBossState(BossStateConfig o) {
    isBossState = true;
    ShowBossPagging();
    targetControl->SetTargetSprite(PictureNamed(o.BossSprite));
    knifeCount = o.KnifeNumber;
    CreateKnifeCountImages();
    UIManagerKnife::Instance()->SetBossName(o.BossName);
    GameMoments::BossEntered.Invoke(o.BossName);
    targetRotatingSpeed = static_cast<float>(Random::Range(o.MinRotatingSpeed, o.MaxRotatingSpeed));
    listLerpType = o.LerpTypes;
    CreateKnifePool();
    StartRoutine(CreateObjects(o.CoinNumber, o.StaticKnifeNumber, o.ObstacleNumber), "CreateObjects");
}

// After the last boss nothing is written, so the same boss follows again.
void GameManagerKnife::AdvanceAfterBoss() {
    const int beaten = BossSavedPoint();
    // Takes the first row in table order with a higher number, so the rows must be sorted by
    // FinishedState. In the order 5, 15, 10, beating 5 would lead to 15 and pass over 10.
    auto next = std::find_if(listBossStateConfig.begin(), listBossStateConfig.end(),
                             [&](const BossStateConfig& b) { return b.FinishedState > beaten; });
    if (next == listBossStateConfig.end()) return;
    PlayerPrefs::SetInt(BossState_PPK, next->FinishedState);
    // A boss shares its number with the stage before it, so beating the one at 5 stores 6, and
    // later attempts resume after the boss.
    PlayerPrefs::SetInt(StateSavedPoint_PPK, StateManager::Instance()->CurrentState() + 1);
    Log::Info("Boss Deffected!!");  // the game's log line, spelt as it always was: kept letter for letter
    paggingCount = 0;
}

// ------------------------------------------------------------------ page indicator

void GameManagerKnife::ShowNormalPagging() {
    PaggingImgPage->SetActive(true);
    PaggingImgPage1->SetActive(true);
    // Lights before counting: a count of 0 lights the first dot, and the third stage since the
    // reset finds 2 and lights three. Once the count passes the number of dots, all stay lit.
    LightPaggingDots(paggingCount);
    paggingCount += 1;
}

void GameManagerKnife::ShowBossPagging() {
    PaggingImgPage->SetActive(false);
    UIManagerKnife::Instance()->stateTxt1->text = "BOSS FIGHT";
    for (auto& dot : ActivePaggingImg1) dot->SetActive(true);
}

// Dots 0..lastLit of both groups on, the rest off.
void GameManagerKnife::LightPaggingDots(int lastLit) {
    for (size_t i = 0; i < ActivePaggingImg.size(); ++i) {
        const bool lit = static_cast<int>(i) <= lastLit;
        ActivePaggingImg[i]->SetActive(lit);
        ActivePaggingImg1.at(i)->SetActive(lit);
    }
}

// ------------------------------------------------------------------ board

void GameManagerKnife::FillTargetPositions() {
    const Vector2 up{0, 1}, down{0, -1}, left{-1, 0}, right{1, 0};
    // The sum of two unit vectors points midway between them, which is why each result is
    // normalized before it is used again: up and left give 45 degrees, and adding left once more
    // gives 67.5.
    const Vector2 upLeft = (up + left).normalized(), upRight = (up + right).normalized();
    const Vector2 downLeft = (down + left).normalized(), downRight = (down + right).normalized();
    const Vector2 directions[] = {
        up,
        down,
        left,
        right,
        upLeft,
        upRight,
        downLeft,
        downRight,
        (upLeft + left).normalized(),
        (upLeft + up).normalized(),
        (upRight + right).normalized(),
        (upRight + up).normalized(),
        (downLeft + left).normalized(),
        (downLeft + down).normalized(),
        (downRight + right).normalized(),
        (downRight + down).normalized(),
    };
    const Vector3 centre = targetControl->transform()->position();
    const float radius = targetControl->GetComponent<CircleCollider2D>()->WorldRadius();
    // Points are added without clearing the list, so this must run once per load; a second call
    // would offer each rim point twice.
    for (const Vector2& d : directions) listTargetPos.push_back(Vector2{centre.x, centre.y} + d * radius);
}

float GameManagerKnife::ItemAngle(Vector2 point, Vector2 centre) {
    const Vector2 d = (point - centre).normalized();
    // Rounding can leave a unit vector's component slightly beyond 1, for which acos returns NaN.
    const float cosine = std::clamp(d.y, -1.0f, 1.0f);  // dot with (0, 1)
    float angle = std::acos(cosine) * Mathf::Rad2Deg;
    // acos gives 0 to 180 degrees whichever side the point is on, so points on the right are
    // mirrored. A point straight left gives 90, straight down 180, and straight right 360 - 90 =
    // 270, matching counter-clockwise turns about z.
    if (point.x > centre.x) angle = 360.0f - angle;
    return angle;
}

void GameManagerKnife::CreateKnifeCountImages() {
    for (int i = 0; i < knifeCount; ++i) Instantiate(knifeIconTemplate.get(), knifeCountUI.get());
    UpdateKnifeIcons();
}

// The knife created last is thrown first.
void GameManagerKnife::CreateKnifePool() {
    // A tenth of the screen height below the bottom edge, so a knife enters from out of sight.
    const Vector2 spawn = ViewportToWorld(0.5f, -0.1f);
    for (int i = 0; i < knifeCount; ++i) {
        GameObject* knife = Instantiate(dynamicKnifeTemplate.get(), Vector3{}, Quaternion::identity());
        knife->transform()->SetPosition(Flat(spawn));
        listDynamicKnifeControl.emplace_back(knife->GetComponent<DynamicKnifeController>());
        // Knives wait inactive until MoveKnifeToKnifePosition wakes the one whose turn it is.
        knife->SetActive(false);
    }
}

// One item per frame spreads the cloning over the stage's first frames.
Routine GameManagerKnife::CreateObjects(int coinNumber, int staticKnifeNumber, int obstacleNumber) {
    const std::pair<GameObject*, int> kinds[] = {
        {coinTemplate.get(), coinNumber},
        {staticKnifeTemplate.get(), staticKnifeNumber},
        {obstacleTemplate.get(), obstacleNumber},
    };
    // Coins are placed first and obstacles last, so obstacles are the first to go short. With 16
    // rim points, 10 coins, 5 static knives and 4 obstacles, only one obstacle finds a place. The
    // break ends one kind only; a later kind with items to place warns again.
    for (const auto& [itemTemplate, count] : kinds) {
        for (int i = 0; i < count; ++i) {
            if (listTargetPos.empty()) {
                Log::Warning("more items than rim points on the target; the rest are left out");
                break;
            }
            PlaceItem(itemTemplate);
            co_await NextFrame{};
        }
    }
    // Read after the last item is placed, so a HomePageClick during the filling still prevents the
    // automatic start. Otherwise the stage stays prepared until PlayingGame is called.
    if (isRestart) PlayingGame();
}

void GameManagerKnife::PlaceItem(GameObject* itemTemplate) {
    const size_t index = static_cast<size_t>(Random::Range(0, static_cast<int>(listTargetPos.size())));
    const Vector2 point = listTargetPos[index];
    const Vector3 centre = targetControl->transform()->position();
    const float angle = ItemAngle(point, {centre.x, centre.y});
    GameObject* item = Instantiate(itemTemplate, Flat(point), Quaternion::Euler(0, 0, angle));
    // The second argument keeps the world position and turn, so the item stays at its rim point
    // and from then on rotates with the target.
    item->transform()->SetParent(targetControl->transform(), true);
    for (SpriteRenderer* renderer : item->GetComponentsInChildren<SpriteRenderer>())
        renderer->SetEnabled(gameState == ::GameState::Playing);
    // A used point leaves the list, so no two items share one. The rim points differ from each
    // other, so the search by value finds the point drawn above.
    listTargetPos.erase(std::find(listTargetPos.begin(), listTargetPos.end(), point));
}

void GameManagerKnife::CreateCoinsForReward(int coinNumber, float delay) {
    StartRoutine(CreatingCoins(coinNumber, delay), "CreatingCoins");
    // Raised at once with the full amount, while the coins themselves are added one by one after
    // the delay.
    GameMoments::GiftPaid.Invoke(coinNumber);
    UIManagerKnife::Instance()->DisableAllUI_GiftBtnClicked();
}

// Each coin is paid in the frame its apple is launched.
Routine GameManagerKnife::CreatingCoins(int coinNumber, float delay) {
    co_await WaitForSeconds{delay};
    const float leftX = ViewportToWorld(0.4f, 0).x;
    const float rightX = ViewportToWorld(0.9f, 0).x;
    const float bottomY = ViewportToWorld(0, 0).y;
    // One coin per frame: a gift of 50 takes 50 frames, a little under a second at 60 frames per
    // second. A count of 0 or less pays nothing.
    for (int i = 0; i < coinNumber; ++i) {
        Random::InitState(static_cast<int>(TickCount()));
        const float x = Random::Range(leftX, rightX);
        GameObject* apple = Instantiate(coinTemplate.get(), Vector3{x, bottomY, 0}, Quaternion::identity());
        apple->GetComponent<CoinController>()->PlayRewardCoinsEffect();
        CoinManager::Instance()->AddCoins(1);
        co_await NextFrame{};
    }
}

// ------------------------------------------------------------------ effects and music

ParticleSystem* GameManagerKnife::GetHitTargetParticle() {
    return TakeFromPool(listHitTargetParticle, hitTargetParticleTemplate.get());
}

ParticleSystem* GameManagerKnife::GetCoinExplodeParticle() {
    return TakeFromPool(listcoinExplodeParticle, coinExplodeParticleTemplate.get());
}

// An inactive effect is free; the pool grows only when every effect is busy.
ParticleSystem* GameManagerKnife::TakeFromPool(std::vector<Ref<ParticleSystem>>& pool, GameObject* effectTemplate) {
    for (const auto& effect : pool)
        if (effect && !effect->gameObject()->activeInHierarchy()) return effect.get();
    GameObject* clone = Instantiate(effectTemplate, Vector3{}, Quaternion::identity());
    auto* effect = clone->GetComponent<ParticleSystem>();
    pool.emplace_back(effect);
    clone->SetActive(false);
    return effect;
}

void GameManagerKnife::PlayHitTargetParticle(Vector2 pos) { PlayPooled(GetHitTargetParticle(), pos); }

void GameManagerKnife::PlayCoinExplodeParticle(Vector2 pos) { PlayPooled(GetCoinExplodeParticle(), pos); }

void GameManagerKnife::PlayPooled(ParticleSystem* effect, Vector2 pos) {
    Transform* t = effect->transform();
    t->SetPosition(Flat(pos));
    t->SetEulerAngles({180, 0, 0});
    // Activation marks the effect as busy for TakeFromPool; PlayParticle gives it back by
    // switching it off.
    effect->gameObject()->SetActive(true);
    StartRoutine(PlayParticle(effect), "PlayParticle");
}

// Not pooled: the explosion stays, inactive, until the scene is replaced.
void GameManagerKnife::PlayBossExplodeParticle(Vector2 pos) {
    GameObject* clone = Instantiate(bossExplodeParticleTemplate.get(), Flat(pos), Quaternion::identity());
    StartRoutine(PlayParticle(clone->GetComponent<ParticleSystem>()), "PlayParticle");
}

Routine GameManagerKnife::PlayParticle(Ref<ParticleSystem> par) {
    par->Play();
    co_await WaitForSeconds{par->startLifetimeMultiplier};
    // Checked again because the effect may have been destroyed during the wait.
    if (par) par->gameObject()->SetActive(false);
}

void GameManagerKnife::StartBackgroundMusic(float delay) {
    StartRoutine(PlayBackgroundMusic(delay), "PlayBackgroundMusic");
}

// Stopping does not cancel a start that is still waiting, as the two are separate routines: of a
// start and a stop called together, the one with the longer delay has the last word.
void GameManagerKnife::StopBackgroundMusic(float delay) {
    StartRoutine(PauseBackgroundMusic(delay), "PauseBackgroundMusic");
}

Routine GameManagerKnife::PlayBackgroundMusic(float delay) {
    co_await WaitForSeconds{delay};
    SoundManager* sounds = SoundManager::Instance();
    // Without a background clip nothing is played. The clip is looked up after the delay, so one
    // set in the meantime counts.
    if (sounds->background.clip) sounds->PlaySound(sounds->background, true, 0.3f);
}

Routine GameManagerKnife::PauseBackgroundMusic(float delay) {
    co_await WaitForSeconds{delay};
    SoundManager* sounds = SoundManager::Instance();
    if (sounds->background.clip) sounds->StopMusic();
}
