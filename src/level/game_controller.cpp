/*
 * Runs a level from scene start through its enemies to the boss or the gate. Start builds the map,
 * the enemy roster and the player; StartGame then sends the player along the road and brings in
 * the first enemy. Player and enemy progress is kept in playerState and enemyState, and a tap
 * fires only when both are ready. A miss makes the enemy shoot back, a hit sends both sides
 * further along the road, and a death moves currEnemyIndex on. Both sides walk the same
 * ListRoadPoints through separate indexes, so a player leg must be built before the enemy that
 * will meet it.
 */
#include "level/game_controller.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "level/boss_info.h"
#include "level/boss_tables.h"
#include "level/die_effect.h"
#include "level/enemy_controller.h"
#include "level/home_scene_hooks.h"
#include "level/impact_effects.h"
#include "level/layers.h"
#include "level/level_end_rules.h"
#include "level/level_tables.h"
#include "level/player_controller.h"
#include "level/scoring_tables.h"
#include "level/smooth_camera_follow.h"
#include "level/ui_toggles.h"
#include "profile/engine_bound.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"
#include "services/local_push.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// Lets static calls find the controller of their engine. Awake adds an entry, and both OnDestroy
// and the destructor remove it. The list is per thread, so a lookup from another thread does not
// see these entries.
thread_local EngineBoundList<GameController> instances;

constexpr std::string_view kStoredMapKey = "curr_map";
constexpr int kStoredMapDefault = 10;
constexpr std::string_view kStoredWantedListKey = "list_boss";
constexpr float kLocalPushDelay = 1.5f;
constexpr float kBossSlowMotionSeconds = 0.25f;  // of scaled time: 2.5 s of real time
constexpr float kRollerLift = 0.9f;
constexpr float kEnemyRollerLifetime = 3;

}  // namespace

// CheckEnemyDie, ResetTimeScale and SendLocalPush are started by name in this file, so their
// strings here and at the Invoke calls must match.
const MethodTable& GameController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("OnClickStart", &GameController::OnClickStart)
                                       .Add("CheckEnemyDie", &GameController::CheckEnemyDie)
                                       .Add("ResetTimeScale", &GameController::ResetTimeScale)
                                       .Add("SendLocalPush", &GameController::SendLocalPush)
                                       .Add("BuzzCamera", &GameController::BuzzCamera)
                                       .Add("EquipCharacter", &GameController::EquipCharacter)
                                       .Add("EquipNewGun", &GameController::EquipNewGun)
                                       .Add("PreviewTmpGun", &GameController::PreviewTmpGun)
                                       .Add("PreviewTmpChar", &GameController::PreviewTmpChar)
                                       .Add("PlayerChangeToInShop", &GameController::PlayerChangeToInShop)
                                       .Add("PlayerChangeToInGame", &GameController::PlayerChangeToInGame)
                                       // scoring, coins and requirements
                                       .Add("ShowCoinMoveAnimtion", &GameController::ShowCoinMoveAnimtion)
                                       .Add("HideHeadShotEff", &GameController::HideHeadShotEff)
                                       .Add("HideX2Effect", &GameController::HideX2Effect)
                                       .Add("HideX3Effect", &GameController::HideX3Effect)
                                       .Add("HideTxtIncreaseScoreEff", &GameController::HideTxtIncreaseScoreEff)
                                       .Add("HideTxtIncreaseCoinEff", &GameController::HideTxtIncreaseCoinEff)
                                       .Add("HideSplashEff", &GameController::HideSplashEff)
                                       .Add("HideIntroHeadshot", &GameController::HideIntroHeadshot)
                                       .Add("HideIntroTimeLimit", &GameController::HideIntroTimeLimit)
                                       .Add("ShowInCreaseHeadShotCounter", &GameController::ShowInCreaseHeadShotCounter)
                                       .Add("HideRequireHeadshotInfo", &GameController::HideRequireHeadshotInfo)
                                       .Add("ShowLostHeadshotEff", &GameController::ShowLostHeadshotEff)
                                       .Add("ShowGameOverAfterLostHeadShot",
                                            &GameController::ShowGameOverAfterLostHeadShot)
                                       .Add("ShowGameOverAfferTimeout", &GameController::ShowGameOverAfferTimeout)
                                       // bosses and the wanted list
                                       .Add("StartGoToAttackPoint", &GameController::StartGoToAttackPoint)
                                       .Add("ResetFocusToPlayer", &GameController::ResetFocusToPlayer)
                                       .Add("BossGotoAttactType1", &GameController::BossGotoAttactType1)
                                       .Add("BossGotoAttactType2", &GameController::BossGotoAttactType2)
                                       .Add("BossGotoAttactType3", &GameController::BossGotoAttactType3)
                                       .Add("BossGotoAttactType4", &GameController::BossGotoAttactType4)
                                       .Add("BossGotoAttactType5", &GameController::BossGotoAttactType5)
                                       .Add("ShowBossHpBar", &GameController::ShowBossHpBar)
                                       .Add("DisableAniBossHp", &GameController::DisableAniBossHp)
                                       .Add("HideBossAlert", &GameController::HideBossAlert)
                                       .Add("ShowBlackList", &GameController::ShowBlackList)
                                       .Add("FillBlackList", &GameController::FillBlackList)
                                       .Add("ShowBossReward", &GameController::ShowBossReward)
                                       .Add("OnClickClaimReward", &GameController::OnClickClaimReward)
                                       .Add("OnClickCloseBlackList", &GameController::OnClickCloseBlackList)
                                       // sounds
                                       .Add("PlaySoundBossAppear", &GameController::PlaySoundBossAppear)
                                       .Add("PlaySoundBossAppearEnd", &GameController::PlaySoundBossAppearEnd)
                                       .Add("PlaySoundVictoryLevel", &GameController::PlaySoundVictoryLevel)
                                       .Add("PlaySoundClick", &GameController::PlaySoundClick)
                                       .Add("OnClickWatchAdsInShop", &GameController::OnClickWatchAdsInShop)
                                       .Add("PlaySoundHitCoin", &GameController::PlaySoundHitCoin)
                                       .Add("PlaySoundSpin", &GameController::PlaySoundSpin);
  return table;
}

GameController::~GameController() { instances.Remove(*this); }

GameController* GameController::staticScript() { return instances.ForCurrentEngine(); }

GameController* GameController::Of(const Engine& engine) { return instances.ForEngine(&engine); }

void GameController::Awake() {
  instances.Add(engine(), *this);
  // Set in Awake, before Start creates the map and the player.
  ApplyLevelCollisionMatrix(PhysicsWorld::Of(engine()));
}

void GameController::OnDestroy() { instances.Remove(*this); }

// [SECTION] scene start and map ------------------------------------------------------------

void GameController::Start() {
  engine().time().targetFrameRate = 60;
  // Set before the rest of the set-up, because SetUpRunSpeeds at the end may already switch the
  // level to running.
  gameState = kGameNotRunning;
  BuildLevelUi();
  FitCameraToScreen();
  haveShowContinue = false;
  ShowStartingTexts();
  headShotNumber = 0;
  const int level = GameMaster::UserLevel();
  BuildMapForLevel(level);
  LoadPlayerCharacter(GameMaster::CurrCharacterId());
  if (Image* wanted = imgWantedPro.Get()) wanted->SetFillAmount(WantedListProgress(level));
  // Needs the bossId that BuildMapForLevel has just chosen.
  if (BossInfo* badge = wantedBadge.Get()) badge->FillInfo(bossId, BossName(bossId), false);
  // Must follow the map and the character: after a cleared level it starts the next one at once,
  // and StartGame uses both.
  SetUpRunSpeeds();

  // Notifications already queued are cleared first; the new ones are set 1.5 s later, so this does
  // not wipe them.
  ClearAllLocalPush(engine());
  Invoke("SendLocalPush", kLocalPushDelay);
}

void GameController::FitCameraToScreen() {
  const Vector2 screen = engine().screenSize();
  // The ratio is height over width: a 1080 by 1920 portrait screen gives about 1.78.
  const CameraFit fit = CameraFitForAspect(screen.y / screen.x);
  if (Camera* camera = mainCamera.Get()) camera->orthographicSize = fit.orthographicSize;
  if (!fit.matchHeight) return;
  if (GameObject* canvas = MainCanvas.Get()) {
    if (auto* scaler = canvas->GetComponent<CanvasScaler>()) scaler->matchWidthOrHeight = 1;
  }
}

void GameController::ShowStartingTexts() {
  currScore = GameMaster::UserScore();
  SetText(txtUserScore, std::to_string(GameMaster::UserScore()));
  SetText(txtUserCoin, std::to_string(GameMaster::UserCoin()));
}

// When play continues from a cleared level, the stored speeds grow by one step and the level
// starts without a tap. Otherwise they go back to their starting values and the level waits for
// OnClickStart.
void GameController::SetUpRunSpeeds() {
  if (GameMaster::IsNextPlay()) {
    const RunSpeeds grown = GrowRunSpeeds(
        {GameMaster::SpeedMovePlayer(), GameMaster::SpeedMoveGun(), GameMaster::SpeedMoveGunAcce()});
    GameMaster::SetSpeedMovePlayer(grown.speedMovePlayer);
    GameMaster::SetSpeedMoveGun(grown.speedMoveGun);
    GameMaster::SetSpeedMoveGunAcce(grown.speedMoveGunAcce);
    StartGame();
    return;
  }
  ResetRunSpeeds();
}

void GameController::ResetRunSpeeds() {
  GameMaster::SetSpeedMovePlayer(RunSpeeds{}.speedMovePlayer);
  GameMaster::SetSpeedMoveGunAcce(RunSpeeds{}.speedMoveGunAcce);
  // The gun's speed starts from a value that depends on the level; the other two start from fixed
  // defaults.
  GameMaster::SetSpeedMoveGun(CalculateSpeedMoveGunBase(GameMaster::UserLevel()));
}

float GameController::CalculateSpeedMoveGunBase(int level) { return BaseGunSpeedForLevel(level); }

// Prepares everything that depends on the level number: map, road, roster, boss and the templates
// to load ahead.
void GameController::BuildMapForLevel(int level) {
  currMapId = MapIdForLevel(level, SignedPrefs::GetInt(kStoredMapKey, kStoredMapDefault));
  if (Camera* camera = mainCamera.Get()) camera->backgroundColor = MapBackgroundColor(currMapId);

  // The lists must describe the new map alone, since road indexes count from its first point.
  ListRoadPoints.clear();
  ListRoadBlock.clear();
  GameObject* built =
      engine().Instantiate("Maps/Map_" + ThreeDigits(currMapId), Vector3::zero(), Quaternion::identity());
  map = built;
  if (built) {
    if (const Transform* points = built->transform().Find("Points")) LoadListRoadPoints(*points);
    if (const Transform* road = built->transform().Find("Road")) {
      for (Transform* block : road->children()) {
        ListRoadBlock.push_back(&block->gameObject());
        // Blocks far up the road start hidden; CalculateRoadForView shows them as the player
        // climbs.
        if (block->position().y > kRoadBlockHiddenAbove) block->gameObject().SetActive(false);
      }
    }
  }
  if (ListRoadPoints.empty()) spdlog::error("map {} has no road points: the level cannot be played", currMapId);

  // The order matters from here: the roster needs the enemy count, and prefetching needs both the
  // roster and the boss.
  numberEnemy = EnemyCountForLevel(level);
  DrawRoster();
  ChooseLevelBoss(level);
  PrefetchLevelTemplates(level);
}

void GameController::PrefetchLevelTemplates(int level) {
  // Read while this level is played, so no frame of it (nor the switch to the next one)
  // reads a template: its enemies and boss, what their hits and deaths make, the next maps.
  std::vector<std::string> paths;
  for (int id : listEnemyId) paths.push_back("Enemies/Enemy_" + ThreeDigits(id));
  for (const std::string& path : subBlood) paths.push_back(path);
  for (const std::string& path : {subBullet, wallImpactTemplate, coinTemplate, moveCoinTemplate, txtIncreaseCoinEff,
                                  txtDamageEff, rollerTemplate, gateTemplate}) {
    paths.push_back(path);
  }
  for (const std::string& path : shieldTemplates) paths.push_back(path);
  paths.push_back("Enemies/Boss_" + ThreeDigits(bossId));
  // The next map is not settled yet, so every map that the next level could get is loaded.
  for (int map : MapIdsPossibleForNewLevel(level + 1)) paths.push_back("Maps/Map_" + ThreeDigits(map));
  // Removes the entries of templates that were left unset.
  std::erase(paths, std::string());
  engine().PrefetchTemplates(paths);
}

void GameController::LoadListRoadPoints(const Transform& _root) { LoadRoadPoints(_root, ListRoadPoints); }

// Draws the level's enemies, then picks which of them carry bonus coins.
void GameController::DrawRoster() {
  listEnemyId.clear();
  constexpr int kRosterSize = static_cast<int>(kListEnemyIdAll.size());
  for (int index = 0; index < numberEnemy; ++index) {
    // Each draw is independent, so the same enemy can appear more than once. The upper bound is
    // exclusive, which keeps the index inside the table.
    listEnemyId.push_back(kListEnemyIdAll[static_cast<std::size_t>(random().Range(0, kRosterSize))]);
  }
  listBonusCoinEnemy.clear();
  // A third of the enemies, rounded down, plus 0 or 1: with 7 enemies, 2 or 3 carry coins.
  const int coinEnemies = random().Range(0, 2) + numberEnemy / 3;
  std::vector<int> pool;
  for (int index = 0; index < numberEnemy; ++index) pool.push_back(index);
  for (int drawn = 0; drawn < coinEnemies && !pool.empty(); ++drawn) {
    const auto pick = pool.begin() + random().Range(0, static_cast<int>(pool.size()));
    // The key is the place in the roster, not the enemy id, because AddEnemyToAttack looks it up
    // by currEnemyIndex.
    listBonusCoinEnemy[*pick] = 1;
    // Removing the drawn place keeps one enemy from being picked twice.
    pool.erase(pick);
  }
}

// Draws a new wanted list and stores it, so later levels and later runs read the same bosses.
std::string GameController::GenSerialListBoss(int level) {
  const std::string list = JoinWantedList(MakeWantedList(level, random()));
  SignedPrefs::SetString(kStoredWantedListKey, list);
  return list;
}

void GameController::ChooseLevelBoss(int level) {
  std::string stored = SignedPrefs::GetString(kStoredWantedListKey, "");
  if (stored.empty()) stored = GenSerialListBoss(level);
  blackListBoss = ParseWantedList(stored);
  // A stored text that yields no bosses is replaced as well, since the lookup below needs at least
  // one entry.
  if (blackListBoss.empty()) blackListBoss = ParseWantedList(GenSerialListBoss(level));
  bossId = blackListBoss[static_cast<std::size_t>(WantedListIndex(level, static_cast<int>(blackListBoss.size())))];
}

// A panel holds the pause while it is active in the hierarchy, so hiding it or its parent lifts
// the pause even without ReleasePause.
bool GameController::IsPauseGame() const {
  for (const Handle<GameObject>& holder : pauseHolders) {
    const GameObject* panel = holder.Get();
    if (panel && panel->activeInHierarchy()) return true;
  }
  return false;
}

void GameController::HoldPause(GameObject& panel) {
  // Releasing first keeps one entry per panel, however often it asks for the pause.
  ReleasePause(panel);
  pauseHolders.emplace_back(&panel);
}

void GameController::ReleasePause(const GameObject& panel) {
  // Holders that are gone are dropped on the way.
  std::erase_if(pauseHolders, [&](const Handle<GameObject>& holder) { return !holder.Get() || holder.Get() == &panel; });
}

void GameController::LoadPlayerCharacter(int char_id) {
  const Quaternion facing = Quaternion::Euler(0, kPlayerHomeYaw, 0);
  if (GameObject* character = CreateCharacter(char_id, kPlayerHomeSpot, facing)) TellHomeAboutCharacter(*character);
}

// Puts a new character in the place of the old one in mid-level, with the run speed it needs to
// carry on.
void GameController::LoadPlayerCharacteWithPos(int char_id, Vector3 pos, Vector3 rot, int _state) {
  GameObject* character = CreateCharacter(char_id, pos, Quaternion::Euler(rot));
  if (!character) return;
  // Not null here: CreateCharacter returns a character only after setting scriptPlayer.
  PlayerController* player = scriptPlayer.Get();
  player->SetSpeed(GameMaster::SpeedMovePlayer());
  // Aiming is the one state carried over to the new character.
  if (_state == PlayerController::kAiming) player->SetAttackState();
  TellHomeAboutCharacter(*character);
}

// Creates the character and connects it to the camera, the gun and the guide line. On failure it
// returns null and leaves mainPlayer and scriptPlayer as they were.
GameObject* GameController::CreateCharacter(int char_id, Vector3 position, Quaternion rotation) {
  GameObject* character = engine().Instantiate("Characters/Character_" + ThreeDigits(char_id), position, rotation);
  PlayerController* player = character ? character->GetComponent<PlayerController>() : nullptr;
  if (!player) {
    spdlog::error("character {} has no PlayerController: no player in the level", char_id);
    return nullptr;
  }
  mainPlayer = character;
  scriptPlayer = player;
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetTarget(character);
  player->SetGameController(this);
  player->LoadGun(GameMaster::CurrGunId());
  player->SetLineGuide(LineGuide.Get());
  return character;
}

// Gives null when no home object is set or it has no hooks, and callers then skip the call.
HomeSceneHooks* GameController::homeHooks() const {
  GameObject* home = scriptHomeController.Get();
  return home ? home->GetComponent<HomeSceneHooks>() : nullptr;
}

void GameController::TellHomeAboutCharacter(GameObject& character) {
  if (HomeSceneHooks* hooks = homeHooks()) hooks->SetPlayerInScene(character);
}

void GameController::OnClickStart() {
  // A second tap on start would otherwise build another leg and bring in another enemy.
  if (IsPauseGame() || gameState == kGameRunning) return;
  PlaySoundClick();
  // Comes before SetSpeed, which reads the speed stored here.
  ResetRunSpeeds();
  if (PlayerController* player = scriptPlayer.Get()) player->SetSpeed(GameMaster::SpeedMovePlayer());
  StartGame();
}

// Reached from the start button and, after a cleared level, straight from Start.
void GameController::StartGame() {
  // One continue per level: also when a cleared level starts the next one at once.
  GameMaster::SetNumberUseRestoreHp(0);
  // The preview holds the level until its skip button lifts the pause; without the panel
  // nothing could lift it, so the level starts straight away and the preview stays due.
  if (GameObject* preview = GameMaster::NeedShowNextWanted() != 0 ? PanelNextWanted.Get() : nullptr) {
    GameMaster::SetNeedShowNextWanted(0);
    preview->SetActive(true);
    // The pause blocks taps and the time limit, but the player and the first enemy are still sent
    // off below.
    HoldPause(*preview);
  }
  gameState = kGameRunning;
  CheckLevelRequireMode();
  const int level = GameMaster::UserLevel();
  SetLevelProgressShown(true);
  SetText(txtLevelPro, std::to_string(level));
  SetShown(PanelMain, false);
  SetShown(TxtScore, true);

  // The player's leg comes first: it moves currPointIndex to the next stop, and AddEnemyToAttack
  // looks for the enemy's post after that index.
  PlayerGotoAttackPoint();
  playerState = kPlayerWalking;
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetEnabled(true);
  AddEnemyToAttack();
  GameMaster::LogEventAction("User_play_level_" + std::to_string(level));
}

void GameController::SetLevelProgressShown(bool shown) {
  SetShown(imgLevelBg, shown);
  SetShown(imgLevelPro, shown);
  SetShown(imgLevelFor, shown);
}

// [SECTION] legs and hand-over -------------------------------------------------------------

void GameController::PlayerGotoAttackPoint() {
  BuildPlayerLeg();
  if (PlayerController* player = scriptPlayer.Get(); player && !ListPointsToAttack.empty()) {
    // With no road points left the leg is empty and the player stays put.
    player->GoToAttackPoint(ListPointsToAttack);
  }
}

void GameController::BuildPlayerLeg() {
  // Fills the leg and returns the road index of the new stop, where the next search begins.
  currPointIndex = BuildLegToNextStop(ListRoadPoints, currPointIndex, ListPointsToAttack);
  CalculateRoadForView();
}

// Brings in the next enemy of the roster at the first post beyond the player's stop.
void GameController::AddEnemyToAttack() {
  const int post = NextPostAfter(currPointIndex);
  // The enemy enters at the point after its post, so a post at the very end of the road cannot be
  // used.
  if (post < 0 || post + 1 >= static_cast<int>(ListRoadPoints.size())) {
    spdlog::error("map {} has no enemy post with a point beyond it after road point {}", currMapId, currPointIndex);
    return;
  }
  // Cleared first, so a failed creation does not leave the previous enemy as the target.
  scriptEnemy = nullptr;
  const int enemyNumber = listEnemyId[static_cast<std::size_t>(currEnemyIndex)];
  // Created out of sight; GoToAttackPoint then moves it above its entry.
  GameObject* created = engine().Instantiate("Enemies/Enemy_" + ThreeDigits(enemyNumber), kSpawnBelowScene,
                                             Quaternion::identity());
  EnemyController* enemy = created ? created->GetComponent<EnemyController>() : nullptr;
  if (!enemy) {
    spdlog::error("enemy {} has no EnemyController: it cannot be brought in", enemyNumber);
    return;
  }
  scriptEnemy = enemy;
  enemy->scriptGameController = this;
  enemy->player = mainPlayer;

  EnemyListPointsToAttack.clear();
  // The enemy comes in backwards along the road: for a post at index 6 the leg is 7, then 6, and
  // its next leg starts at 7.
  EnemyListPointsToAttack.push_back(ListRoadPoints[static_cast<std::size_t>(post + 1)]);
  EnemyListPointsToAttack.push_back(ListRoadPoints[static_cast<std::size_t>(post)]);
  enemyCurrPointIndex = post + 1;
  enemy->GoToAttackPoint(EnemyListPointsToAttack, EnemyController::kGoOrdinary);
  if (PlayerController* player = scriptPlayer.Get()) player->SetEnemy(created);
  // The roster place decides about the coins, so two enemies of the same kind can differ.
  if (listBonusCoinEnemy.count(currEnemyIndex) > 0) enemy->haveBonusCoin = true;
}

// Called by the enemy a second after a hit it survived. Both sides then move up the road, the
// enemy to its next post and the player to the next stop.
void GameController::EnemyGotoNextAttackPoint() {
  EnemyController* enemy = scriptEnemy.Get();
  if (!enemy) return;
  const int start = enemyCurrPointIndex;
  const int roadLength = static_cast<int>(ListRoadPoints.size());
  EnemyListPointsToAttack.clear();
  for (int index = start; index < roadLength; ++index) {
    EnemyListPointsToAttack.push_back(ListRoadPoints[static_cast<std::size_t>(index)]);
    enemyCurrPointIndex = index + 1;
    // The starting point does not end the leg even if it is a post. From index 7 with the next
    // post at 10, the leg is 7 to 10 and the following one starts at 11. With no post ahead, it
    // runs to the last road point.
    if (index > start && ListRoadPoints[static_cast<std::size_t>(index)].Is(RoadPointKind::EnemyPost)) break;
  }
  if (EnemyListPointsToAttack.empty()) {
    spdlog::error("map {} ends before the enemy's next post", currMapId);
    return;
  }
  enemy->GoToNextAttackPoint(EnemyListPointsToAttack);
  // The player follows only when the enemy has somewhere to go.
  PlayerGotoAttackPoint();
}

void GameController::ChangePlayerToAttackState() {
  // On the way to the gate, arriving at a stop must not arm the tap again.
  if (playerState != kPlayerToGate) playerState = kPlayerReadyToFire;
}

void GameController::EnemyIsDie() {
  // A check still pending from the last shot would otherwise reach the next enemy and make it fire
  // as if it had been missed.
  CancelInvoke("CheckEnemyDie");
  if (Image* progress = imgLevelProValue.Get()) {
    // The index still names the enemy that died, hence the added 1: the second of five fills the
    // bar to 0.4.
    progress->SetFillAmount(static_cast<float>(currEnemyIndex + 1) / static_cast<float>(numberEnemy));
  }
  enemyState = kEnemyDead;
  if (numberBossAttack == 0) {
    Time& clock = engine().time();
    clock.timeScale = kBossSlowMotionScale;
    // The physics step shrinks with the time scale, so the slow motion keeps the usual number of
    // steps per real second and stays smooth.
    clock.fixedDeltaTime = kBossSlowMotionScale * kNormalFixedDeltaTime;
    Invoke("ResetTimeScale", kBossSlowMotionSeconds);
  }
  AttackNextEnemy();
}

void GameController::ResetTimeScale() {
  engine().time().timeScale = 1;
  engine().time().fixedDeltaTime = kNormalFixedDeltaTime;
}

void GameController::AttackNextEnemy() {
  // A kill that lands after the level has stopped brings in nobody.
  if (gameState != kGameRunning) return;
  ++currEnemyIndex;
  if (currEnemyIndex < numberEnemy) {
    PlayerGotoAttackPoint();
    playerState = kPlayerWalking;
    AddEnemyToAttack();
  } else if (numberBossAttack > 0) {
    StartBossPhase();
  } else {
    AddGateToExist();
  }
}

// Shows the road blocks in a band of height around the player and hides the others. It runs as a
// leg is built, with the player still at its start, so the band has to reach past the whole climb.
void GameController::CalculateRoadForView() {
  const GameObject* player = mainPlayer.Get();
  if (!player) return;
  const float playerHeight = player->transform().position().y;
  for (const Handle<GameObject>& handle : ListRoadBlock) {
    GameObject* block = handle.Get();
    if (!block) continue;
    const float height = block->transform().position().y;
    block->SetActive(height >= playerHeight - kRoadViewBelow && height <= playerHeight + kRoadViewAbove);
  }
}

// [SECTION] the tap ------------------------------------------------------------------------

void GameController::Update() {
  // A popup that holds the level's pause (a free slot spin, say) holds its countdown too.
  if (clearLevelMode == kTimeLimitRequirement && gameState == kGameRunning && !IsPauseGame()) {
    UpdateRequireTimeCountdown();
  }
  const Input& input = engine().input();
  // A press on a button belongs to the button and does not fire.
  if (TapWouldFire() && input.GetMouseButtonDown(0) && !UiSystem::ButtonAt(engine(), input.mousePosition())) {
    // Changed before the shot, so another tap has no effect until the player is ready again.
    playerState = kPlayerFired;
    PlayerFireToEnemy();
    // Bullets need time to land, so hit or miss is decided after this delay.
    Invoke("CheckEnemyDie", kMissCheckSeconds);
  }
}

bool GameController::TapWouldFire() const {
  // The enemy must be waiting at its post too: a volley at an enemy still on its way does
  // nothing, and the miss check would then find neither a hit nor a waiting enemy to shoot
  // back, leaving the player fired and the enemy waiting for good.
  return playerState == kPlayerReadyToFire && enemyState == kEnemyWaiting && gameState == kGameRunning &&
         !IsPauseGame();
}

void GameController::PlayerFireToEnemy() {
  if (PlayerController* player = scriptPlayer.Get()) player->FireBullet();
}

// Decides the shot once its bullets have had time to land: with no hit and no kill in a running
// level, the enemy shoots back.
void GameController::CheckEnemyDie() {
  if (enemyState == kEnemyHit || enemyState == kEnemyDead || gameState != kGameRunning) return;
  if (EnemyController* enemy = scriptEnemy.Get()) enemy->FireToPlayer();
}

// [SECTION] character swaps ----------------------------------------------------------------

void GameController::EquipCharacter() {
  PlayerController* player = scriptPlayer.Get();
  if (!player) return;
  // State, position and angles are read before the old character is destroyed.
  const int state = player->PlayerState();
  const Vector3 position = player->transform().position();
  const Vector3 angles = player->transform().eulerAngles();
  engine().Destroy(&player->gameObject());
  LoadPlayerCharacteWithPos(GameMaster::CurrCharacterId(), position, angles, state);
}

void GameController::EquipNewGun() {
  if (PlayerController* player = scriptPlayer.Get()) player->EquipNewGun(GameMaster::CurrGunId());
}

void GameController::PreviewTmpGun(int gunId) {
  if (PlayerController* player = scriptPlayer.Get()) player->EquipNewGun(gunId);
}

// Places the previewed character at the home spot, not where the old one stood.
void GameController::PreviewTmpChar(int charId) {
  if (GameObject* character = mainPlayer.Get()) engine().Destroy(character);
  LoadPlayerCharacter(charId);
}

void GameController::PlayerChangeToInShop() {
  if (PlayerController* player = scriptPlayer.Get()) player->ChangeToIdleInShop();
}

void GameController::PlayerChangeToInGame() {
  if (PlayerController* player = scriptPlayer.Get()) player->ChangeToIdleInGame();
}

// [SECTION] effects and sounds -------------------------------------------------------------

void GameController::PlayBloodEff(int _enemyId, Vector3 posHit, Vector3 forw, Vector3 dirRight) {
  GameController* controller = staticScript();
  if (!controller) return;
  // The enemy id is used directly as the index into the droplet lists.
  if (_enemyId < 0 || _enemyId >= static_cast<int>(controller->subBlood.size())) {
    spdlog::warn("no blood droplets for enemy {}", _enemyId);
    return;
  }
  SpawnBloodDroplets(controller->engine(), controller->subBlood[static_cast<std::size_t>(_enemyId)], posHit, forw,
                     dirRight);
}

void GameController::PlaySubBulletEff(Vector3 posHit, Vector3 forw, Vector3 dirRight) {
  GameController* controller = staticScript();
  if (!controller) return;
  SpawnWallImpact(controller->engine(), controller->wallImpactTemplate, controller->subBullet, posHit, forw, dirRight);
}

// Puts a character on a new roller and throws it backwards and up, with both speeds drawn from the
// given ranges. Returns null and leaves the character alone if there is no roller.
GameObject* GameController::FlingOnRoller(GameObject& character, float backSpeedMin, float backSpeedMax,
                                          float upSpeedMin, float upSpeedMax) {
  if (rollerTemplate.empty()) return nullptr;
  const Transform& body = character.transform();
  // The roller sits 0.9 above the character's origin, so the body tumbles about its middle and not
  // its feet.
  GameObject* roller =
      engine().Instantiate(rollerTemplate, body.position() + Vector3::up() * kRollerLift, body.rotation());
  if (!roller) return nullptr;
  roller->SetActive(true);
  roller->transform().SetForward(body.forward());
  // From here on the character moves and turns with the roller.
  character.transform().SetParent(&roller->transform());
  const Vector3 velocity = -roller->transform().forward() * random().Range(backSpeedMin, backSpeedMax) +
                           Vector3::up() * random().Range(upSpeedMin, upSpeedMax);
  if (auto* fling = roller->GetComponent<DieEffect>()) fling->StartRoll(velocity);
  return roller;
}

void GameController::ShowRollDie(GameObject& _trans) {
  // At an upward speed of 30 against a gravity of 120 the body rises for 0.25 s, to about 3.75
  // units. The roller is destroyed after 3 s, once its 2 s fling has ended.
  if (GameObject* roller = FlingOnRoller(_trans, 15, 17, 30, 35)) engine().Destroy(roller, kEnemyRollerLifetime);
}

void GameController::ShowRollDiePlayer(GameObject& _trans) {
  // A lower throw than an enemy's, and this roller is given no lifetime.
  FlingOnRoller(_trans, 14, 16, 20, 25);
  // The camera stays where it is and does not chase the body.
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetEnabled(false);
}

void GameController::BuzzCamera() { StartCoroutine(BuzzBuzz()); }

// Shakes the camera for 0.27 s in six swings that get smaller, alternating right and left.
Routine GameController::BuzzBuzz() {
  GameObject* camera = mainCam.Get();
  if (!camera) co_return;
  // Each swing is measured from this point, so the offsets do not add up.
  const Vector3 origin = camera->transform().position();
  // Each point: to the right (side +1) or left (-1) by a drawn distance, then up or down.
  struct ShakePoint {
    float side, sideMin, sideMax, upMin, upMax, wait;
  };
  static constexpr ShakePoint kPoints[] = {{1, 0.3f, 0.4f, -0.2f, 0.2f, 0.05f},   {-1, 0.3f, 0.4f, -0.2f, 0.2f, 0.05f},
                                           {1, 0.15f, 0.2f, 0, 0.2f, 0.05f},      {-1, 0.15f, 0.2f, -0.2f, 0, 0.05f},
                                           {1, 0.1f, 0.15f, 0, 0.1f, 0.05f},      {-1, 0.1f, 0.15f, -0.1f, 0, 0.02f}};
  for (const ShakePoint& point : kPoints) {
    // Looked up again for each swing, since the camera may have gone during the wait.
    camera = mainCam.Get();
    if (!camera) co_return;
    Transform& view = camera->transform();
    const float sideways = point.side * random().Range(point.sideMin, point.sideMax);
    view.SetPosition(origin + view.right() * sideways + view.up() * random().Range(point.upMin, point.upMax));
    co_await WaitForSeconds(point.wait);
  }
  // Puts the camera back exactly where the shake began.
  if ((camera = mainCam.Get())) camera->transform().SetPosition(origin);
}

// The common path for the clips below: silent unless the sound setting is 1, a clip is named and
// an audio source exists.
void GameController::PlayClip(const std::string& clip) {
  if (GameMaster::SettingSoundsOnOff() != 1 || clip.empty()) return;
  if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

void GameController::PlaySoundFire(int gunId) {
  const int index = GunSoundIndex(gunId);
  // A gun whose index lies past the end of the list fires without a sound.
  if (index < static_cast<int>(clipGunSound.size())) PlayClip(clipGunSound[static_cast<std::size_t>(index)]);
}

void GameController::PlaySoundEnemyFire() { PlayClip(clipShotgun); }

void GameController::PlaySoundHitDamage() {
  if (listSoundHitDamage.empty()) return;
  // The sound changes with the level in a cycle of six: level 8 uses index 2. A shorter list
  // leaves some levels silent.
  const std::size_t index = static_cast<std::size_t>(GameMaster::UserLevel()) % 6;
  if (index < listSoundHitDamage.size()) PlayClip(listSoundHitDamage[index]);
}

void GameController::PlaySoundHeadShot() { PlayClip(headShot); }
void GameController::PlaySoundHitCoin() { PlayClip(hitCoin); }

// Static because enemy models call it from their run clip without knowing the controller.
void GameController::PlaySoundFootStep() {
  if (GameController* controller = staticScript()) controller->PlayClip(controller->footStepeff);
}

void GameController::PlaySoundBossAppear() { PlayClip(bossAppear); }
void GameController::PlaySoundBossAppearEnd() { PlayClip(bossAppearEnd); }
void GameController::PlaySoundSlotLose() { PlayClip(slotLose); }
void GameController::PlaySoundVictoryLevel() { PlayClip(victoryLevel); }
void GameController::PlaySoundCollectionHeadShot() { PlayClip(soundHeadshotFinish); }
void GameController::PlaySoundFinishWatchAds() { PlayClip(finishWatchAds); }
void GameController::PlaySoundClick() { PlayClip(soundClick); }

void GameController::CallPlaySoundClick() {
  if (GameController* controller = staticScript()) controller->PlaySoundClick();
}

void GameController::PlaySoundHitWall() { PlayClip(hitWall); }
void GameController::PlaySoundSpin() { PlayClip(soundSpin); }

// The namespace is needed: the bare name would find this member, which takes no engine.
void GameController::SendLocalPush() { tarvolo::SendLocalPush(engine()); }

void GameController::StopRun(std::string reason) {
  spdlog::warn("level run stopped: {}", reason);
  // Only a running level is stopped; other states are kept.
  if (gameState == kGameRunning) gameState = kGameNotRunning;
  // Moved last, because the log line above still needs the text.
  stopReason_ = std::move(reason);
}

}  // namespace tarvolo
