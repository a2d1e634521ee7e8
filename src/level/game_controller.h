// GameController runs one single-player level in the home scene: it builds the map of the
// profile's level, places the player's character, starts the level (from the start button,
// or at once after a cleared level), brings in the ordinary enemies one at a time, turns a
// tap into a volley with a miss check one second later, and hands over from enemy to enemy.
// It also holds the scene's references the level's actors share (camera, UI, effect
// templates, sounds) and the sound operations the home screen uses too.
//
// [SECTION] scene start and map    [SECTION] legs and hand-over    [SECTION] the tap
// [SECTION] character swaps        [SECTION] effects and sounds    [SECTION] later issues
//
// The one instance of an engine is published as staticScript() from its Awake on.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "level/road_point.h"

namespace tarvolo {

class AudioSource;
class Camera;
class EnemyController;
class HomeSceneHooks;
class Image;
class PlayerController;
class SmoothCameraFollow;
class Text;

class GameController : public Component {
  TARVOLO_COMPONENT(GameController)

 public:
  // Values of gameState.
  static constexpr int kGameNotRunning = 0;
  static constexpr int kGameRunning = 1;
  static constexpr int kGameCleared = 10;
  static constexpr int kGameOver = 100;
  // Values of playerState (the controller's view of the player).
  static constexpr int kPlayerInitial = 0;
  static constexpr int kPlayerWalking = 1;
  static constexpr int kPlayerReadyToFire = 3;
  static constexpr int kPlayerFired = 4;
  static constexpr int kPlayerLost = 10;
  static constexpr int kPlayerToGate = 100;
  // Values of enemyState (the controller's view of the current enemy).
  static constexpr int kEnemyWaiting = 3;
  static constexpr int kEnemyHit = 50;
  static constexpr int kEnemyDead = 100;

  static constexpr float kMissCheckSeconds = 1;
  static constexpr float kRoadBlockHiddenAbove = 7.7f;
  static constexpr float kRoadViewBelow = 8;
  static constexpr float kRoadViewAbove = 21;
  static constexpr float kBossSlowMotionScale = 0.1f;
  static constexpr float kNormalFixedDeltaTime = 0.02f;
  static constexpr Vector3 kPlayerHomeSpot{4, 1.25f, -4};
  static constexpr float kPlayerHomeYaw = 165;
  static constexpr Vector3 kSpawnBelowScene{0, -100, 0};

  ~GameController() override;

  /// The level controller of the engine running on this thread, or nullptr.
  static GameController* staticScript();
  /// The level controller of `engine`, or nullptr.
  static GameController* Of(const Engine& engine);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // [SECTION] scene start and map ------------------------------------------------------
  void BuildMapForLevel(int level);
  void LoadListRoadPoints(const Transform& _root);
  /// Makes, stores ("list_boss") and returns a new wanted list for `level`.
  std::string GenSerialListBoss(int level);
  GameObject* GetCurrMap() const { return map.Get(); }
  static float CalculateSpeedMoveGunBase(int level);
  bool IsPauseGame() const { return isPauseGame; }
  void SetIsPauseGame(bool paused) { isPauseGame = paused; }

  void LoadPlayerCharacter(int char_id);
  void LoadPlayerCharacteWithPos(int char_id, Vector3 pos, Vector3 rot, int _state);
  void OnClickStart();
  void StartGame();

  // [SECTION] legs and hand-over -------------------------------------------------------
  void PlayerGotoAttackPoint();
  void AddEnemyToAttack();
  void EnemyGotoNextAttackPoint();
  void ChangePlayerToAttackState();
  void EnemyIsDie();
  void AttackNextEnemy();
  void CalculateRoadForView();
  void ResetTimeScale();

  // [SECTION] the tap ------------------------------------------------------------------
  /// Whether a tap in this frame fires: the player aims at its stop, the enemy waits at its
  /// post, the level runs and no panel holds the pause. The bot asks the same question.
  bool TapWouldFire() const;
  void PlayerFireToEnemy();
  void CheckEnemyDie();

  // [SECTION] character swaps for the armory and the outfit shop -----------------------
  void EquipCharacter();
  void EquipNewGun();
  void PreviewTmpGun(int gunId);
  void PreviewTmpChar(int charId);
  void PlayerChangeToInShop();
  void PlayerChangeToInGame();

  // [SECTION] effects and sounds -------------------------------------------------------
  /// Blood droplets of enemy `_enemyId` flying off a hit.
  static void PlayBloodEff(int _enemyId, Vector3 posHit, Vector3 forw, Vector3 dirRight);
  /// A wall impact and its debris.
  static void PlaySubBulletEff(Vector3 posHit, Vector3 forw, Vector3 dirRight);
  /// Flings a dead enemy away on a roller, destroyed with it 3 s later.
  void ShowRollDie(GameObject& _trans);
  /// Flings the dead player away on a roller that stays; the camera stops following.
  void ShowRollDiePlayer(GameObject& _trans);
  /// Starts the camera shake (BuzzBuzz).
  void BuzzCamera();
  Routine BuzzBuzz();

  void PlaySoundFire(int gunId);
  void PlaySoundEnemyFire();
  void PlaySoundHitDamage();
  void PlaySoundHeadShot();
  void PlaySoundHitCoin();
  static void PlaySoundFootStep();
  void PlaySoundBossAppear();
  void PlaySoundBossAppearEnd();
  void PlaySoundSlotLose();
  void PlaySoundVictoryLevel();
  void PlaySoundCollectionHeadShot();
  void PlaySoundFinishWatchAds();
  void PlaySoundClick();
  static void CallPlaySoundClick();
  void PlaySoundHitWall();
  void PlaySoundSpin();

  // [SECTION] later issues: the calls the actors make into scoring, bosses and the level
  // end. Each does the honest minimum until its issue is built.
  void EnemyHitDamage(int enemyType, int _hp, int _hpMax);
  void EnemyHeadShotDamage(int enemyType, int _hp, int _hpMax);
  void IncreaseScore(int _score);
  void ShowDamageEff(Vector2 pos, const std::string& content);
  void IncreaseCoin(int _coin);
  void AddCoinWhenEnemyDie(int coinValue, Vector3 pos, Vector3 dir);
  void AddCoinBossWhenEnemyDie(int coinValue, Vector3 pos, Vector3 dir);
  void BossFireToPlay();
  void PlayerIsDie();
  void ShowClearLevelPanel();
  void SendLocalPush();

  /// Why the level run stopped short (a part of the game that is not built yet), or empty.
  const std::string& stopReason() const { return stopReason_; }

  // --- scene references (set by the scene layout) ---------------------------------------
  Handle<GameObject> PanelMain;
  Handle<GameObject> TxtScore;
  Handle<GameObject> imgLevelBg;
  Handle<GameObject> imgLevelPro;
  Handle<GameObject> imgLevelFor;
  Handle<Text> txtLevelPro;
  Handle<Image> imgLevelProValue;
  Handle<Image> imgWantedPro;
  Handle<Text> txtUserScore;
  Handle<Text> txtUserCoin;
  Handle<GameObject> PanelNextWanted;
  Handle<Camera> mainCamera;
  /// The camera object the shake moves.
  Handle<GameObject> mainCam;
  Handle<GameObject> MainCanvas;
  Handle<SmoothCameraFollow> scriptSmoothCamera;
  Handle<GameObject> LineGuide;
  /// The object of the home screen's controller (see HomeSceneHooks).
  Handle<GameObject> scriptHomeController;
  Handle<GameObject> FireWorkEffect;
  Handle<GameObject> tmpPosCameraFocus;
  Handle<GameObject> BossRoller;
  Handle<GameObject> BossFlyer;
  Handle<GameObject> BossFlyer2;
  Handle<GameObject> BossFlyer3;

  // Templates by resource path.
  /// Blood droplets, indexed by the enemy's enemyId.
  std::vector<std::string> subBlood;
  /// Debris of a wall hit.
  std::string subBullet;
  std::string wallImpactTemplate;
  /// The roller a dead character is flung away on.
  std::string rollerTemplate;
  std::string gateTemplate;
  /// The boss shields: first, second, third.
  std::vector<std::string> shieldTemplates;

  // Sounds: one source, clips by name.
  Handle<AudioSource> audioSource;
  std::string clipShotgun;
  std::vector<std::string> clipGunSound;
  std::string hitWall;
  std::string hitCoin;
  std::string soundClick;
  std::string headShot;
  std::string bossAppear;
  std::string bossAppearEnd;
  std::string soundSpin;
  std::string finishWatchAds;
  std::string victoryLevel;
  std::string slotLose;
  std::string soundHeadshotFinish;
  std::string footStepeff;
  std::vector<std::string> listSoundHitDamage;

  // --- the level run ----------------------------------------------------------------------
  std::vector<RoadPoint> ListRoadPoints;
  Leg ListPointsToAttack;
  Leg EnemyListPointsToAttack;
  int currPointIndex = 0;
  int enemyCurrPointIndex = 0;
  std::vector<Handle<GameObject>> ListRoadBlock;
  int currMapId = 0;
  Handle<GameObject> map;
  int numberEnemy = 0;
  std::vector<int> listEnemyId;
  int currEnemyIndex = 0;
  /// Indexes of the enemies that drop coins (value always 1).
  std::map<int, int> listBonusCoinEnemy;
  int numberBossAttack = 1;
  int bossId = 0;
  std::vector<int> blackListBoss;
  int gameState = kGameNotRunning;
  int playerState = kPlayerInitial;
  int enemyState = 0;
  bool isPauseGame = false;
  Handle<PlayerController> scriptPlayer;
  Handle<GameObject> mainPlayer;
  Handle<EnemyController> scriptEnemy;
  int currScore = 0;

 private:
  void FitCameraToScreen();
  void ShowStartingTexts();
  /// Grows the speeds and starts at once after a cleared level, else resets them and waits.
  void SetUpRunSpeeds();
  /// Run speed, aiming speed and its growth as for a first level: every start from home.
  void ResetRunSpeeds();
  void DrawRoster();
  void ChooseLevelBoss(int level);
  GameObject* CreateCharacter(int char_id, Vector3 position, Quaternion rotation);
  void TellHomeAboutCharacter(GameObject& character);
  void SetLevelProgressShown(bool shown);
  /// Creates a roller under the dead character and flings it; the roller, or nullptr.
  GameObject* FlingOnRoller(GameObject& character, float backSpeedMin, float backSpeedMax, float upSpeedMin,
                            float upSpeedMax);
  void PlayClip(const std::string& clip);
  /// Ends the level run where it stands, for a part of the game not built yet.
  void StopRun(std::string reason);

  std::string stopReason_;
};

}  // namespace tarvolo
