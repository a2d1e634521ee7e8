// GameController runs one single-player level in the home scene: it builds the map of the
// profile's level, places the player's character, starts the level (from the start button,
// or at once after a cleared level), brings in the ordinary enemies one at a time, turns a
// tap into a volley with a miss check one second later, and hands over from enemy to enemy.
// After the ordinary enemies it brings in the level's boss. It keeps the score, drops and
// credits coins, runs the level's requirement (head shots or a time limit) and fills the
// wanted-list panel. It also holds the scene's references the level's actors share (camera,
// UI, effect templates, sounds) and the sound operations the home screen uses too.
//
// [SECTION] scene start and map    [SECTION] legs and hand-over    [SECTION] the tap
// [SECTION] character swaps        [SECTION] scoring and coins     [SECTION] requirements
// [SECTION] bosses                 [SECTION] wanted list           [SECTION] level end
// [SECTION] effects and sounds    [SECTION] rewarded adverts
//
// The implementation is split by section: game_controller.cpp (start, legs, tap, swaps,
// effects), game_controller_ui.cpp (the level's panels), game_controller_scoring.cpp (score,
// coins, requirements), game_controller_bosses.cpp (bosses, wanted list),
// game_controller_level_end.cpp (gate, clear, continue, game over),
// game_controller_adverts.cpp (every advert place's request and payout).
//
// The one instance of an engine is published as staticScript() from its Awake on.
#pragma once

#include <map>
#include <optional>
#include <span>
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
class BossInfo;
class Button;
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
  static constexpr float kBossCameraFocusSeconds = 3.5f;
  static constexpr float kBossApproachDelay = 1.5f;
  static constexpr float kShowBossHpBarDelay = 1.8f;
  static constexpr float kBossAppearEndSoundDelay = 1.4f;
  static constexpr float kBossHpBarAnimationSeconds = 0.3f;
  static constexpr float kHideBossAlertAfterEmpty = 0.3f;
  static constexpr float kBossHpBarDrainRate = 10;
  static constexpr int kWantedListCells = 5;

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
  void PrefetchLevelTemplates(int level);
  void LoadListRoadPoints(const Transform& _root);
  /// Makes, stores ("list_boss") and returns a new wanted list for `level`.
  std::string GenSerialListBoss(int level);
  GameObject* GetCurrMap() const { return map.Get(); }
  static float CalculateSpeedMoveGunBase(int level);
  /// Whether an open popup holds the level's pause: the level then ignores taps and its
  /// start button. Each popup holds it while it is open, so two popups open at once keep the
  /// level paused until the last of them has closed, in whichever order.
  bool IsPauseGame() const;
  /// The popup `panel` holds the pause until it releases it, or until it is hidden or gone
  /// (a panel closed some other way holds nothing). Holding twice is holding once.
  void HoldPause(GameObject& panel);
  void ReleasePause(const GameObject& panel);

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
  /// The post of the fight the player stands at or runs to, which the camera keeps in view
  /// with the player; nothing when the road has no post ahead.
  std::optional<Vector3> NextFightPost() const;

  // [SECTION] the tap ------------------------------------------------------------------
  /// Whether a tap in this frame fires: the player aims at its stop, the enemy waits at its
  /// post, the level runs and no panel holds the pause. The bot asks the same question.
  /// A tap that lands on a button is the button's and never fires, whatever this says.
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

  // [SECTION] scoring and coins --------------------------------------------------------
  /// Adds the score of a hit, multiplied by the current run of head shots.
  void IncreaseScore(int _score);
  /// A body hit: the run of head shots is over.
  void EnemyHitDamage(int enemyType, int _hp, int _hpMax);
  /// A head hit: the run of head shots grows, and counts toward a head-shot requirement.
  void EnemyHeadShotDamage(int enemyType, int _hp, int _hpMax);
  /// Credits coins picked up in the level.
  void IncreaseCoin(int _coin);
  /// Drops `coinValue` coins from a dead ordinary enemy, thrown along `dir`.
  void AddCoinWhenEnemyDie(int coinValue, Vector3 pos, Vector3 dir);
  /// Drops the boss's row of coins across `dir`.
  void AddCoinBossWhenEnemyDie(int coinValue, Vector3 pos, Vector3 dir);
  /// Credits `coinNumber` coins at once and flies coins to the counter. `type` says where
  /// they fly from: 1 and 2 the advert panels, 3 the screen centre, 4 and up to the top.
  void ShowCoinMoveAnimtion(int coinNumber, int type);
  /// The coin flight of ShowCoinMoveAnimtion for coins already credited (a prize is the
  /// player's when it is won; its panel shows it arrive when it closes).
  void AnimateCreditedCoins(int coinNumber, int type);
  static void CallShowCoinMoveAnimtion(int coinNumber, int type);
  /// One flying coin arrived: the counter shows `coin` more and the icon pulses.
  static void IncreaseUserCoinEff(int coin);
  /// A floating damage text at screen point `pos` (pixels).
  void ShowDamageEff(Vector2 pos, const std::string& content);
  /// Flies `number` coins of `coinValue`, one a frame; the last carries `extraOnLast` more.
  Routine DrawMoveCoin(int number, int coinValue, int type, int extraOnLast = 0);
  Routine ZoomCoin();
  void HideHeadShotEff();
  void HideX2Effect();
  void HideX3Effect();
  void HideTxtIncreaseScoreEff();
  void HideTxtIncreaseCoinEff();
  void HideSplashEff();

  // [SECTION] requirements -------------------------------------------------------------
  /// Sets up the level's head-shot requirement or time limit, with its intro.
  void CheckLevelRequireMode();
  /// One frame of the countdown; at 00:00 the level is lost.
  void UpdateRequireTimeCountdown();
  void InCreaseHeadShotCounter();
  void ShowInCreaseHeadShotCounter();
  void HideRequireHeadshotInfo();
  void HideIntroHeadshot();
  void HideIntroTimeLimit();
  void ShowLostHeadshotEff();
  void ShowGameOverAfterLostHeadShot();
  void ShowGameOverAfferTimeout();
  /// Moves the requirement schedule of levels from 200 on after the clear that opened
  /// `newLevel` (the profile's level, already raised). The level clear calls it.
  void AdvanceRequireSchedule(int newLevel);

  // [SECTION] bosses -------------------------------------------------------------------
  void AddBossToAttack();
  void ShowBossForLostHeadshot();
  void PlayerGotoAttackPointForBoss();
  void StartGoToAttackPoint();
  void ResetFocusToPlayer();
  void BossGotoAttactType1();
  void BossGotoAttactType2();
  void BossGotoAttactType3();
  void BossGotoAttactType4();
  void BossGotoAttactType5();
  void ShowBossHpBar();
  void DisableAniBossHp();
  /// Drains the boss health bar to `toValue`; hides the boss's UI 0.3 s after it is empty.
  Routine ShowBossHPBarEff(float toValue);
  void HideBossAlert();
  /// The player arrived without aiming (a missed head-shot requirement): the boss shoots.
  void BossFireToPlay();

  // [SECTION] wanted list --------------------------------------------------------------
  /// Opens the wanted-list panel as the home screen does: close button, no claim button.
  void ShowBlackList();
  void FillBlackList();
  void FillBlackListWhenClear();
  void ShowBossReward();
  void OnClickClaimReward();
  void OnClickCloseBlackList();

  // [SECTION] level end (game_controller_level_end.cpp) --------------------------------
  /// After the boss: the last leg to the gate, the gate coming down, the fireworks.
  void AddGateToExist();
  /// The player touched the gate: the clear follows 1.5 s later.
  void ShowClearLevelPanel();
  /// The profile moves on to the next level; the scene reloads, or the wanted list is paid.
  void ShowLevelClear();
  void OnClickCloseBossReward();
  void OnCloseRewardInGame();
  void PlayerIsDie();
  void ShowContinusGame();
  void OnclickContinusGame();
  void OnclickCancelContinusGame();
  /// The continue advert paid: the fight at the same stop resumes.
  void ContinusGame();
  void ShowGameOver();
  void OnClickReplay();
  void OnClickExitGame();
  void OnCliclShowArmoryInGameOver();

  // [SECTION] rewarded adverts (game_controller_adverts.cpp) ----------------------------
  // Every place that offers a rewarded video asks here and is paid from here when the video
  // closes, by the mode it set.
  static constexpr int kContinueMode = 0;
  static constexpr int kCoinInGameOverMode = 1;
  static constexpr int kCoinInShopMode = 2;
  static constexpr int kGunUnlockMode = 3;
  static constexpr int kOutfitUnlockMode = 4;
  static constexpr int kSecondSpinMode = 5;
  static constexpr int kCoinInBuyItemMode = 6;
  static constexpr int kSlotSpinMode = 7;
  static constexpr int kDoubleDailyRewardMode = 8;
  static constexpr int kDoubleBossRewardMode = 9;
  void OnClickWatchAdsInGameOver();
  /// The coin advert button of the armory and the wardrobe.
  void OnClickWatchAdsInShop();
  /// The gun (outfit) row's advert: one more view towards unlocking it.
  static void ShowAdsRewardForGun(int gunId);
  static void ShowAdsRewardForChar(int charId);
  void OnClickWatchAdsInSpin();
  void OnClickWatchAdsInBuyItem();
  void OnClickWatchAdsInSlot();
  void OnClickWatchAdsInDailyReward();
  void OnClickWatchAdsInBossReward();
  /// Sets the mode, asks for the video and reports the place's request events.
  void RequestRewardedAd(int mode);
  /// Asks for a rewarded video for rewardVideoMode; with none ready, the try-later panel.
  void ShowRewardedAd();
  static void HandleAdRewarded();
  static void HandleAdRewardClosed();
  /// Pays the closed video's reward for rewardVideoMode, or not.
  void CallHandleWhenRewardClosed();
  void OnClickCloseReloadRewardAds();
  /// Scene 1 again; with `nextLevel` the new scene starts its level at once.
  void ReloadGameScene(bool nextLevel);
  /// Builds nothing: takes the level-end panels' parts from under MainCanvas and binds their
  /// buttons, once per scene.
  void BindLevelEndUi();

  void SendLocalPush();

  /// Why the level run stopped short (content that cannot carry it on), or empty.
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
  /// The home screen's wanted badge: the boss this level leads to, with its name.
  Handle<BossInfo> wantedBadge;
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
  Handle<GameObject> rectIconCoin;

  // Level UI: panel templates built under MainCanvas at scene start. The references below
  // that the scene layout leaves empty are taken from them, by the paths in game_controller_ui.cpp.
  std::vector<std::string> levelPanels = {"Panels/BossHud", "Panels/ScoreEffects", "Panels/Requirements",
                                          "Panels/WantedList", "Panels/Continue", "Panels/GameOver",
                                          "Panels/NoVideo"};
  Handle<Text> txtIncreaseScoreEff;
  Handle<GameObject> HeadShotEff;
  Handle<GameObject> X2Effect;
  Handle<GameObject> X3Effect;
  Handle<GameObject> SplashEff;
  Handle<GameObject> introHeadShot;
  Handle<Text> txtIntroHeadShot;
  Handle<GameObject> requireHeadshotInfo;
  Handle<Text> txtRequiredHeadShotTotal;
  Handle<GameObject> requireHeadshotEffect;
  Handle<Text> txtRequireHeadshotEffectNumber;
  Handle<GameObject> introTimeLimit;
  Handle<GameObject> requireTimeCountdownInfo;
  Handle<Text> txtRequireTimeCountdown;
  Handle<GameObject> timeoutEffect;
  Handle<GameObject> BossAlert;
  Handle<GameObject> bossHpBarBg;
  Handle<Image> bossHpBarValue;
  Handle<Text> txtBossName;
  Handle<GameObject> PanelBlackList;
  Handle<Button> btnCloseBackList;
  Handle<Button> btnClaimRewardBackList;
  std::vector<Handle<BossInfo>> blackListBossInfo;
  /// The boss reward wheel (built with the home screen's panels).
  Handle<GameObject> panelBossReward;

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
  /// The 3D coin an enemy drops.
  std::string coinTemplate = "Props/Coin";
  /// One flying coin of a coin credit (UI).
  std::string moveCoinTemplate = "Panels/FlyingCoin";
  /// The floating "+n" of a coin picked up (UI).
  std::string txtIncreaseCoinEff = "Panels/IncreaseCoinText";
  /// The floating damage text over a boss (UI).
  std::string txtDamageEff = "Panels/DamageText";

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
  /// The popups that hold the pause (see IsPauseGame).
  std::vector<Handle<GameObject>> pauseHolders;
  Handle<PlayerController> scriptPlayer;
  Handle<GameObject> mainPlayer;
  Handle<EnemyController> scriptEnemy;
  int currScore = 0;
  /// Head shots in a row.
  int headShotNumber = 0;
  int clearLevelMode = 0;
  int requiredHeadShotTotal = 0;
  int requireTimeCountdown = 0;
  float realtimeCountdown = 0;
  int tmpTimeCountdown = 0;
  /// The continue offer is used up in this level (or refused, after a missed requirement).
  bool haveShowContinue = false;
  /// Which place the next rewarded video pays (0 the continue, 1 the game-over coins, ...).
  int rewardVideoMode = 0;
  /// The gun (outfit) the running unlock advert counts towards.
  int adsForGunId = 0;
  int adsForCharId = 0;
  /// The last video's reward was granted.
  bool isRewardVideo = false;
  /// No video asked for is open: none was asked for yet, or its close was handled. A close
  /// reported twice, or with no video asked for, pays nothing.
  bool isRewardVideoClosed = true;
  // Level-end panels (Panels/Continue, Panels/GameOver, Panels/NoVideo under MainCanvas).
  Handle<GameObject> PanelContinusGame;
  Handle<GameObject> PanelGameOver;
  Handle<Text> txtLevelGameOver;
  Handle<Text> txtBestScoreGameOver;
  Handle<GameObject> btnWatchAdsToGetCoin;
  Handle<GameObject> PanelReloadRewardAds;
  /// The daily reward (built with the home screen's panels).
  Handle<GameObject> PanelDailyReward;
  bool levelEndUiBound = false;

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
  /// The home screen sharing this scene, when there is one.
  HomeSceneHooks* homeHooks() const;
  void SetLevelProgressShown(bool shown);
  /// Builds the level's panels under MainCanvas and takes the references the layout left
  /// empty from them.
  void BuildLevelUi();
  /// Fills ListPointsToAttack from the current stop to the next and updates the road view.
  void BuildPlayerLeg();
  /// The boss phase of AttackNextEnemy: the requirement's end, the camera pan, the boss.
  void StartBossPhase();
  /// The boss of this level, created below the scene and linked like an ordinary enemy.
  EnemyController* CreateBoss();
  const Handle<GameObject>& CarrierFor(int entryType) const;
  /// The road index of the first enemy post after `roadIndex`, or -1.
  int NextPostAfter(int roadIndex) const;
  void BossGotoAttactType(int goType);
  void DropCoin(Vector3 position, Vector3 facing, Vector3 velocity);
  /// The leg from just beyond the first post after the player's stop back to that post.
  bool SetBossLegToFirstPost();
  /// The leg from beyond the second post ahead back along the road to the nearer post.
  bool SetBossLegFromSecondPost();
  void SendBossOnCarrier(EnemyController& boss, const Handle<GameObject>& carrier);
  void StartBossEntry(int entryType);
  void AddShieldToBoss(EnemyController& boss);
  void FillBlackListCells(bool allBeaten);
  void SetRequirementInfoShown(bool shown);
  Routine PulseScale(Handle<GameObject> target, std::span<const float> steps);
  /// A copy of a floating-text template under MainCanvas, or nullptr.
  GameObject* CreateOnCanvas(const std::string& path);
  /// Creates a roller under the dead character and flings it; the roller, or nullptr.
  GameObject* FlingOnRoller(GameObject& character, float backSpeedMin, float backSpeedMax, float upSpeedMin,
                            float upSpeedMax);
  void PlayClip(const std::string& clip);
  /// Ends the level run where it stands, when the content cannot carry it on.
  void StopRun(std::string reason);

  std::string stopReason_;
};

}  // namespace tarvolo
