#pragma once
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "game/board/LerpType.h"
#include "game/flow/BossStateConfig.h"
#include "game/flow/GameState.h"
#include "game/flow/NormalStateConfig.h"

class DynamicKnifeController;
class ParticleSystem;
class TargetController;
struct Sprite;

// The game manager of one load of the play scene: the single authority over the game state,
// the tap that throws, the stage's knife supply, stage selection from the level tables, the
// board around the target's rim, the effect pools and the reloads between attempts.
// Every load prepares exactly one stage; what must outlive a load is static here or lives in
// the run-long services and the preference store.
//
// The scene sets the public fields listed under "scene data"; the templates must carry:
//   dynamicKnifeTemplate   a DynamicKnifeController, a SpriteRenderer, a BoxCollider2D
//   coinTemplate           a CoinController        staticKnifeTemplate, obstacleTemplate
//   knifeIconTemplate      an Image (a child of knifeCountUI once cloned)
//   hitTargetParticleTemplate, coinExplodeParticleTemplate, bossExplodeParticleTemplate
//                          a ParticleSystem
class GameManagerKnife : public Behaviour {
public:
    // --- run-long statics
    static GameManagerKnife* Instance() { return instance.get(); }
    // Raised once per actual change, with the new state, after it is stored.
    static Event<::GameState> GameStateChanged;
    // The next prepared stage starts without the Play button.
    static bool IsRestart() { return isRestart; }
    // Normal stages begun since the page indicator was last reset.
    static int paggingCount;

    // --- scene data: knives and the throw
    float knifeDelayTime = 0.1f;  // travel time into the throw position, and the touch lock after it
    float knifeUpSpeed = 30.0f;   // world units per second
    Color knifeDisableColor{0.2f, 0.2f, 0.2f, 0.5f};
    Color knifeEnableColor = Color::white();
    Ref<GameObject> dynamicKnifeTemplate;

    // --- scene data: level tables
    std::vector<NormalStateConfig> listNormalStateConfig;  // first matching row wins
    std::vector<BossStateConfig> listBossStateConfig;      // at least one row
    // Enter a number to test the state. Set 0 to disable the feature.
    int testingState = 0;
    // The pictures the tables name (target pictures, broken pieces, bosses), by art name: those
    // that have arrived when the scene is built.
    std::map<std::string, std::shared_ptr<Sprite>> statePictures;
    // Whether a picture the tables name has arrived (a browser streams some in after the start);
    // a reload of the play scene waits for those of the stage it prepares. Unset: all are here.
    std::function<bool(const std::string& pictureName)> pictureArrived;
    // Shown over the curtain while that reload waits; inactive otherwise.
    Ref<GameObject> arrivalSpinner;

    // --- scene data: the board
    Ref<TargetController> targetControl;
    Ref<GameObject> coinTemplate;
    Ref<GameObject> staticKnifeTemplate;
    Ref<GameObject> obstacleTemplate;
    Ref<GameObject> knifeIconTemplate;
    Ref<Transform> knifeCountUI;  // holds the knife icons and nothing else
    // "Pagging" (paging) is the scene's own name for the dot rows, kept letter for letter.
    Ref<GameObject> PaggingImgPage;
    Ref<GameObject> PaggingImgPage1;
    std::vector<Ref<GameObject>> ActivePaggingImg;
    std::vector<Ref<GameObject>> ActivePaggingImg1;  // at least as long as ActivePaggingImg

    // --- scene data: effects
    Ref<GameObject> hitTargetParticleTemplate;
    Ref<GameObject> coinExplodeParticleTemplate;
    Ref<GameObject> bossExplodeParticleTemplate;

    // --- state of this load
    int knifeCount = 0;  // not yet thrown; the waiting knife counts
    bool disableTouch = false;
    Ref<DynamicKnifeController> currentDynamicKnifeControl;
    std::vector<Ref<DynamicKnifeController>> listDynamicKnifeControl;  // next knife: knifeCount - 1
    Vector2 knifePosition;
    std::vector<Vector2> listTargetPos;  // free rim points
    std::vector<Ref<ParticleSystem>> listHitTargetParticle;
    std::vector<Ref<ParticleSystem>> listcoinExplodeParticle;

    ::GameState GameState() const { return gameState; }
    float TargetRotatingSpeed() const { return targetRotatingSpeed; }
    const std::vector<LerpType>& ListLerpType() const { return listLerpType; }
    bool IsBossState() const { return isBossState; }

    // --- transitions
    void PrepareGame();
    void PlayingGame();
    void Revive();
    void GameOver();
    void SetContinueGame();
    void FinishState();
    void MoveKnifeToKnifePosition();
    bool IsOutOfKnifeCount() const { return knifeCount == 0; }
    void EnableTouchFromKnife();
    void HomePageClick();
    void RestartTrue();
    // Hides the knife waiting to be thrown, for screens that leave the play behind.
    void PutAwayWaitingKnife();
    void LoadScene(std::string sceneName, float delay);

    // --- stage selection
    void HandleState();
    // The pictures of the stage HandleState will make next (the target's first), from the
    // progress as it stands; empty when no row serves it.
    std::vector<std::string> NextStatePictures() const;
    void CreateState(NormalStateConfig o);
    void CreateBossState(BossStateConfig o);

    // --- board
    // Appends the sixteen rim points of the target, 22.5 degrees apart.
    void FillTargetPositions();
    // Turn (degrees about the screen's normal) that points an item's up away from `centre`.
    static float ItemAngle(Vector2 point, Vector2 centre);
    void CreateKnifeCountImages();
    Routine CreateObjects(int coinNumber, int staticKnifeNumber, int obstacleNumber);
    void CreateCoinsForReward(int coinNumber, float delay);
    Routine CreatingCoins(int coinNumber, float delay);

    // --- effects and music
    ParticleSystem* GetHitTargetParticle();
    ParticleSystem* GetCoinExplodeParticle();
    void PlayHitTargetParticle(Vector2 pos);
    void PlayCoinExplodeParticle(Vector2 pos);
    void PlayBossExplodeParticle(Vector2 pos);
    Routine PlayParticle(Ref<ParticleSystem> par);
    void StartBackgroundMusic(float delay);
    void StopBackgroundMusic(float delay);

    // --- lifecycle
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationQuit() override;

private:
    // "Fist", not First: the key players' stored preferences hold, kept letter for letter.
    static inline const std::string FirstTimeFlag_PPK = "_isFistTimeFrameRate";
    static inline const std::string StateSavedPoint_PPK = "STATE_SAVED_POINT";
    static inline const std::string BossState_PPK = "BOSS_SAVED_STATE";
    static Ref<GameManagerKnife> instance;
    static bool isRestart;
    // Saved-point keys already reported this run as holding a value no row serves.
    static std::set<std::string> unservedSavedPoints;
    static const bool staticsRegistered;

    void SetGameState(::GameState next);
    void FirstStartReset();
    void ReloadOnceStatePicturesArrived();
    void ThrowKnife();
    void GiveTemplateSelectedKnife();
    void ComputeKnifePosition();
    void InitialiseBossSavedPoint();
    bool BossSavedPointUnset() const;
    int StateSavedPoint() const;
    int BossSavedPoint() const;
    static void WarnUnservedSavedPoint(const std::string& key, int value, const std::string& instead);
    void HandleTestingState();
    void HandleBossState(int bossSavedPoint);
    void HandleNormalState();
    int NormalStateAfter(int stage) const;
    bool NextStateIsBoss(int bossSavedPoint) const;
    bool NextStatePicturesArrived() const;
    const NormalStateConfig* NormalRowServing(int stage) const;
    void ApplyNormalRow(const NormalStateConfig& row);
    void AdvanceAfterBoss();
    std::shared_ptr<Sprite> PictureNamed(const std::string& name) const;
    int ChanceCount(float frequency, int min, int max);
    void ShowNormalPagging();
    void ShowBossPagging();
    void LightPaggingDots(int lastLit);
    void CreateKnifePool();
    void PlaceItem(GameObject* itemTemplate);
    void UpdateKnifeIcons();
    ParticleSystem* TakeFromPool(std::vector<Ref<ParticleSystem>>& pool, GameObject* effectTemplate);
    void PlayPooled(ParticleSystem* effect, Vector2 pos);
    Routine EnableTouch(float delay);
    Routine LoadingScene(std::string sceneName, float delay);
    Routine PlayBackgroundMusic(float delay);
    Routine PauseBackgroundMusic(float delay);

    ::GameState gameState = ::GameState::GameOver;
    float targetRotatingSpeed = 0;
    std::vector<LerpType> listLerpType;
    bool isBossState = false;
};
