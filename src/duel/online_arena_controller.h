// OnlineArenaController runs one duel on this device, in the duel scene that matchmaking loads
// once both players share a room: it builds the room's map, spawns the local character and
// announces it, waits for the opponent, plays the versus intro and takes the entry fee, then
// runs the local race (legs from stop to stop, one enemy at a time, the tap and the miss
// check). It decides, pays and records the duel's result here, and handles the opponent
// leaving and the connection dropping. The duel's actors reach it as their DuelArena.
//
// The one instance of an engine is published as staticScript() from its Awake on.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "duel/duel_arena.h"
#include "duel/network_service.h"
#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "level/road_point.h"

namespace tarvolo {

class Animator;
class AudioSource;
class Camera;
class Image;
class LocalEnemyController;
class LocalPlayerController;
class SmoothCameraFollow;
class Text;

class OnlineArenaController : public Component, public DuelArena, public NetworkListener, public RemoteCallReceiver {
  TARVOLO_COMPONENT(OnlineArenaController)

 public:
  // Values of gameState.
  static constexpr int kDuelWaiting = 0;
  static constexpr int kDuelRacing = 1;
  static constexpr int kDuelWon = 10;
  static constexpr int kDuelOver = 100;
  // Values of playerState and enemyState.
  static constexpr int kPlayerWalking = 1;
  static constexpr int kPlayerReadyToFire = 3;
  static constexpr int kPlayerFired = 4;
  static constexpr int kEnemyWaiting = 3;
  static constexpr int kEnemyHit = 50;
  static constexpr int kEnemyDead = 100;
  // Results.
  static constexpr int kWinOpponentKilled = 1;
  static constexpr int kWinAtGate = 2;
  static constexpr int kWinOpponentLeft = 3;
  static constexpr int kLoseKilled = 1;
  static constexpr int kLoseOpponentFinished = 2;

  /// The arena's own network view: a scene id, the same on both devices.
  static constexpr int kArenaViewId = 7;
  static constexpr int kEntryFee = 50;
  static constexpr int kWinCoins = 100;
  static constexpr int kLongestWaitSeconds = 45;
  static constexpr float kFinishLineBelowGate = 0.63f;
  static constexpr float kProgressMax = 200;
  static constexpr float kProgressEverySeconds = 0.05f;
  static constexpr Vector3 kSpawnBelowScene{0, -100, 0};

  ~OnlineArenaController() override;

  static OnlineArenaController* staticScript();
  static OnlineArenaController* Of(const Engine& engine);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  // Scene start, map and spawn handshake.
  void BuildMapForArenaOnline(int mapId);
  void LoadListRoadPoints(const Transform& _root);
  void SpawnPlayerEverywhere();
  void SpawnPlayerOnNetwork(int viewId, int charId, int gunId, std::string _friendName, std::string _friendAvatar,
                            int _friendLevel, int _countryId, Vector3 pos, Vector3 rot);
  void ReadyToBattle();
  void ShowReadyToBattle();
  void HideStartBattle();
  void StartGame();
  void OnClickWaitFriend();
  void OnClickCancelMatching();
  void OnClickExit();

  // The race.
  void PlayerGotoAttackPoint();
  void AddEnemyToAttack();
  void SpawnEnemyOnNetwork(int viewId, int enemyId, int enemyType, Vector3 pos, Vector3 rot);
  void PlayerFireToEnemy();
  void CheckEnemyDie();
  void EnemyHitDamage(int enemyType, int _hp, int _hpMax);

  // DuelArena
  void PlayerIsDie() override;
  void CallShowGameWin(int winType) override;
  void CallShowGameLose(int loseType) override;
  void EnemyHeadShotDamage(int enemyType, int hp, int hpMax) override;
  void EnemyIsDie() override;
  void ShowDamageEff(Vector3 screenPosition, const std::string& content) override;
  void ShowRollDie(Transform& enemy) override;
  void ShowRollDiePlayer(Transform& character) override;
  void ShowRollDieRemotePlayer(Transform& character) override;
  void PlayBloodEff(int enemyId, Vector3 hitPoint, Vector3 forward, Vector3 right) override;
  void PlaySubBulletEff(Vector3 hitPoint, Vector3 forward, Vector3 right) override;
  void PlaySoundFire(int gunId) override;
  void PlaySoundEnemyFire() override;
  void PlaySoundHeadShot() override;
  void PlaySoundHitDamage() override;
  void PlaySoundFootStep() override;
  void PlaySoundClick();
  void PlaySoundVictoryLevel();
  void PlaySoundSlotLose();

  void ShowGameWin();
  void ShowGameLose();
  void HideHeadShotEff();
  void HideBossAppearEff();

  /// Each player spawns one character and no more enemies than the map holds, on view ids of
  /// its own; only the master starts the battle, once.
  std::span<const RemoteCallRule> RemoteCalls() const override { return remoteCalls_; }

  // NetworkListener
  void OnPlayerLeftRoom(const NetworkPlayer& player) override;
  void OnDisconnected(DisconnectCause cause) override;

  /// The duel is decided on this device: won, lost, or the connection dropped before a result.
  bool ResultIsIn() const;
  LocalPlayerController* localPlayer() const;
  LocalEnemyController* currentEnemy() const;
  const std::vector<RoadPoint>& road() const { return ListRoadPoints; }

  // --- scene references ----------------------------------------------------------------
  Handle<GameObject> PanelMainUI;
  Handle<GameObject> PanelWaitingFriend;
  Handle<GameObject> PanelNotFound;
  Handle<GameObject> PanelStartBattle;
  Handle<GameObject> PanelWin;
  Handle<GameObject> PanelLose;
  Handle<GameObject> PanelDisconnected;
  Handle<Text> txtTimeCounter;
  Handle<Text> txtWinDesc;
  Handle<Text> txtLoseDesc;
  Handle<Image> imgPlayerToTarget;
  Handle<Image> imgFriendToTarget;
  Handle<Image> imgPlayerAvatarOnVs;
  Handle<Text> txtPlayerNameOnVs;
  Handle<Text> txtPlayerLevelOnVs;
  Handle<Image> imgFriendAvatarOnVs;
  Handle<Text> txtFriendNameOnVs;
  Handle<Text> txtFriendLevelOnVs;
  Handle<Image> imgPlayerAvatarOnHeader;
  Handle<Text> txtPlayerNameOnHeader;
  Handle<Text> txtPlayerLevelOnHeader;
  Handle<Image> imgFriendAvatarOnHeader;
  Handle<Text> txtFriendNameOnHeader;
  Handle<Text> txtFriendLevelOnHeader;
  Handle<Image> UserImageWin;
  Handle<Text> txtUserNameWin;
  Handle<Image> FriendImageWin;
  Handle<Text> txtFriendNameWin;
  Handle<Image> UserImageLose;
  Handle<Text> txtUserNameLose;
  Handle<Image> FriendImageLose;
  Handle<Text> txtFriendNameLose;
  Handle<GameObject> userIndicator;
  Handle<GameObject> BossAppearEff;
  Handle<GameObject> HeadShotEff;
  Handle<GameObject> FireWorkEffect;
  Handle<GameObject> MainCanvas;
  Handle<Camera> mainCamera;
  Handle<SmoothCameraFollow> scriptSmoothCamera;
  Handle<AudioSource> audioSource;
  // Templates by resource path.
  std::string bossIconTemplate;
  std::string txtDamageEff;
  std::string rollerTemplate;
  std::vector<std::string> subBlood;
  std::string subBullet;
  std::string wallImpactTemplate;
  // Clips by name.
  std::string clipShotgun;
  std::vector<std::string> clipGunSound;
  std::string headShot;
  std::string soundClick;
  std::string victoryLevel;
  std::string slotLose;
  std::string footStepeff;
  std::vector<std::string> listSoundHitDamage;

  // --- state ---------------------------------------------------------------------------
  int gameState = kDuelWaiting;
  bool isWaitingFriend = false;
  float timeToWaitFriend = 0;
  int tmpTimeToWaitFriend = 0;
  bool isExisted = false;
  Handle<GameObject> map;
  std::vector<RoadPoint> ListRoadPoints;
  Leg ListPointsToAttack;
  Leg EnemyListPointsToAttack;
  int currPointIndex = 0;
  int enemyCurrPointIndex = 0;
  std::vector<Handle<GameObject>> ListRoadBlock;
  int currMapId = 1;
  int currEnemyNumber = 0;
  int currEnemyIndex = 0;
  std::map<int, int> bossTypeIndex;
  Handle<GameObject> mainPlayer;
  Handle<GameObject> remotePlayer;
  Handle<GameObject> scriptEnemyObject;
  float targetY = 100;
  float targetDisPlayer = 100;
  float targetDisFriend = 100;
  float timeToUpdateProgressBar = 0;
  float valueToUpdatePlayer = 0;
  float valueToUpdateFriend = 0;
  int playerCharId = 0;
  std::string playerName;
  std::string playerAvatar;
  int playerLevel = 1;
  int friendCharId = 0;
  std::string friendName;
  std::string friendAvatar;
  int friendLevel = 1;
  int countryId = 0;

 private:
  NetworkService* network() const;
  void FitCameraToScreen();
  void ReadRoomSetup();
  void StepWaitingClock();
  void StepProgressBars();
  void FillVersusWidgets();
  void RecordWin(int winType);
  void LeaveToHome();
  GameObject* FlingOnRoller(Transform& body, float backSpeed, float upSpeed);
  void PlayClip(const std::string& clip);
  void SendOnArena(const char* method, CallTarget target, std::vector<MethodArg> args);

  bool listening_ = false;
  std::array<RemoteCallRule, 3> remoteCalls_{};
};

}  // namespace tarvolo
