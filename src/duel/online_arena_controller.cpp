/*
 * Runs one online duel on one device: the local player and its enemies are simulated here, while
 * the opponent's appear as mirrors. Start builds the map, spawns and announces the local player,
 * then lets waiting network messages through. The opponent's spawn call makes the master send
 * ReadyToBattle, which leads both devices through the intro to StartGame. From there each enemy
 * death starts the next leg and brings the next enemy, until a win, a loss or a dropped connection
 * puts gameState in a final state. Delayed steps run by method name, so they depend on the method
 * table.
 */
#include "duel/online_arena_controller.h"

#include <cmath>

#include <spdlog/spdlog.h>

#include "duel/duel_rules.h"
#include "duel/local_enemy_controller.h"
#include "duel/local_player_controller.h"
#include "duel/matching_room_controller.h"
#include "duel/remote_enemy_controller.h"
#include "duel/remote_player_controller.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/die_effect.h"
#include "level/impact_effects.h"
#include "level/indicator_conroller.h"
#include "level/layers.h"
#include "level/level_tables.h"
#include "level/smooth_camera_follow.h"
#include "level/ui_toggles.h"
#include "profile/engine_bound.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "server/peer_text.h"

namespace tarvolo {

namespace {

// Lets staticScript and Of find a controller by its engine. Each thread has its own list, so a
// controller is found only from the thread on which its Awake ran.
thread_local EngineBoundList<OnlineArenaController> instances;

constexpr int kTargetFrameRate = 60;
constexpr float kReadyToIntroSeconds = 0.5f;
// Both intro times count from the moment the versus panel appears. The panel starts its exit at 2
// seconds and the race starts at 2.5, which leaves half a second for the exit animation.
constexpr float kIntroOutSeconds = 2;
constexpr float kIntroSeconds = 2.5f;
// The time a bullet gets to reach the enemy before the shot counts as a miss and the enemy fires
// back.
constexpr float kMissCheckSeconds = 1;
constexpr float kHeadShotEffSeconds = 1;
constexpr float kBossAppearEffSeconds = 1.5f;
constexpr float kShowWinAtGateSeconds = 2.5f;
constexpr float kShowWinSeconds = 1;
constexpr float kShowLoseSeconds = 0.5f;
constexpr float kIndicatorAbove = 2;
constexpr float kRollerLift = 0.9f;
constexpr float kEnemyRollerLifetime = 3;
constexpr float kDamageTextSeconds = 1;
constexpr Vector3 kFireworkFromCamera{-9.15f, 0, 7.74f};
constexpr Vector3 kBossIconAbove{0, 3, 0};
constexpr int kBossType = 2;
// Both id ranges include their last value, so the random draws pass last + 1 as the upper bound.
constexpr int kFirstBossId = 24, kLastBossId = 63;
constexpr int kFirstEnemyId = 1, kLastEnemyId = 19;
constexpr int kGuestNumberFrom = 162948, kGuestNumberBelow = 983572;
constexpr const char* kAnimIntroOut = "OnlineVsOut";

std::string CharIcon(int charId) { return "Char_Icon/Char_Icon_" + ThreeDigits(charId); }

void SetSprite(const Handle<Image>& image, const std::string& sprite) {
  if (Image* target = image.Get()) target->sprite = sprite;
}

void SetFill(const Handle<Image>& image, float amount) {
  if (Image* target = image.Get()) target->SetFillAmount(amount);
}

}  // namespace

// The names here must match the strings given to Invoke and SendOnArena and those in the
// remoteCalls_ rules. A method added for a timer or a button stays closed to the other device
// until it also gets a rule there.
const MethodTable& OnlineArenaController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("SpawnPlayerOnNetwork", &OnlineArenaController::SpawnPlayerOnNetwork)
                                       .Add("ReadyToBattle", &OnlineArenaController::ReadyToBattle)
                                       .Add("SpawnEnemyOnNetwork", &OnlineArenaController::SpawnEnemyOnNetwork)
                                       .Add("ShowReadyToBattle", &OnlineArenaController::ShowReadyToBattle)
                                       .Add("HideStartBattle", &OnlineArenaController::HideStartBattle)
                                       .Add("StartGame", &OnlineArenaController::StartGame)
                                       .Add("CheckEnemyDie", &OnlineArenaController::CheckEnemyDie)
                                       .Add("HideHeadShotEff", &OnlineArenaController::HideHeadShotEff)
                                       .Add("HideBossAppearEff", &OnlineArenaController::HideBossAppearEff)
                                       .Add("ShowGameWin", &OnlineArenaController::ShowGameWin)
                                       .Add("ShowGameLose", &OnlineArenaController::ShowGameLose)
                                       .Add("OnClickWaitFriend", &OnlineArenaController::OnClickWaitFriend)
                                       .Add("OnClickCancelMatching", &OnlineArenaController::OnClickCancelMatching)
                                       .Add("OnClickExit", &OnlineArenaController::OnClickExit);
  return table;
}

// Repeats the removal done in OnDestroy, so the list keeps no dangling entry if the object goes
// away without that callback.
OnlineArenaController::~OnlineArenaController() { instances.Remove(*this); }

OnlineArenaController* OnlineArenaController::staticScript() { return instances.ForCurrentEngine(); }

OnlineArenaController* OnlineArenaController::Of(const Engine& engine) { return instances.ForEngine(&engine); }

NetworkService* OnlineArenaController::network() const { return NetworkService::Of(engine()); }

void OnlineArenaController::Awake() {
  instances.Add(engine(), *this);
  ApplyLevelCollisionMatrix(PhysicsWorld::Of(engine()));
  NetworkView* view = gameObject().GetComponent<NetworkView>();
  if (!view) view = gameObject().AddComponent<NetworkView>();
  // Both devices give their arena object this same fixed id. That lets the first spawn calls find
  // their receiver before any id has been exchanged.
  view->SetViewId(kArenaViewId);
  if (NetworkService* service = network()) {
    service->AddListener(*this);
    listening_ = true;
  }
}

void OnlineArenaController::OnDestroy() {
  instances.Remove(*this);
  // listening_ limits the removal to a controller that Awake really added, and it is cleared so
  // that a second pass does nothing.
  if (NetworkService* service = network(); service && listening_) service->RemoveListener(*this);
  listening_ = false;
}

LocalPlayerController* OnlineArenaController::localPlayer() const {
  GameObject* character = mainPlayer.Get();
  return character ? character->GetComponent<LocalPlayerController>() : nullptr;
}

LocalEnemyController* OnlineArenaController::currentEnemy() const {
  GameObject* enemy = scriptEnemyObject.Get();
  return enemy ? enemy->GetComponent<LocalEnemyController>() : nullptr;
}

// ---------------------------------------------------------------- scene start and map

void OnlineArenaController::Start() {
  isExisted = false;
  engine().time().targetFrameRate = kTargetFrameRate;
  FitCameraToScreen();
  countryId = 0;
  GameMaster::LogEventAction("Open_mode_duel");
  // Must come before the spawn: it builds the map, which yields the road points, the finish height
  // targetY and the remote call rules. The spawn measures the length of the race from targetY.
  ReadRoomSetup();
  SpawnPlayerEverywhere();
  // Messages that arrived while the scene loaded are released last. The opponent's spawn call may
  // be among them, and its handler needs targetY for the opponent's distance and may answer at
  // once with ReadyToBattle.
  if (NetworkService* service = network()) service->SetDispatchPaused(false);
  isWaitingFriend = true;
}

void OnlineArenaController::FitCameraToScreen() {
  const Vector2 screen = engine().screenSize();
  // The ratio is height over width, so a 1080 by 2160 screen gives 2.
  const CameraFit fit = CameraFitForAspect(screen.y / screen.x);
  if (Camera* camera = mainCamera.Get()) camera->orthographicSize = fit.orthographicSize;
  if (!fit.matchHeight) return;
  if (GameObject* canvas = MainCanvas.Get()) {
    // A value of 1 makes the canvas scale by height alone. Other screens keep the setting the
    // scene came with.
    if (auto* scaler = canvas->GetComponent<CanvasScaler>()) scaler->matchWidthOrHeight = 1;
  }
}

// The room's properties decide the map and the boss plan, so both devices read the same values. A
// missing "M" means map 1, and a missing or non-text "B" leaves the boss plan as it was.
void OnlineArenaController::ReadRoomSetup() {
  const NetworkService* service = network();
  int mapId = 1;
  if (service) {
    const RoomProperties& room = service->roomProperties();
    if (auto plan = room.find("B"); plan != room.end()) {
      if (const auto* text = std::get_if<std::string>(&plan->second)) bossTypeIndex = ParseBossPlan(*text);
    }
    if (auto chosen = room.find("M"); chosen != room.end()) mapId = detail::ConvertArg<int>(chosen->second);
  }
  BuildMapForArenaOnline(mapId);
}

void OnlineArenaController::BuildMapForArenaOnline(int mapId) {
  // The id comes from the room and becomes a table index below, so a value outside 1 to the table
  // size falls back to map 1. Map 3, for example, reads entry 2 of the color and enemy tables.
  if (mapId < 1 || mapId > static_cast<int>(kDuelMapColors.size())) {
    spdlog::error("duel map {} does not exist: map 1 is used", mapId);
    mapId = 1;
  }
  currMapId = mapId;
  const auto index = static_cast<std::size_t>(mapId - 1);
  currEnemyNumber = kDuelEnemiesByMap[index];
  const auto& color = kDuelMapColors[index];
  if (Camera* camera = mainCamera.Get()) camera->backgroundColor = Color::FromBytes(color[0], color[1], color[2]);

  // Cleared before the map is created, so a failed build leaves an empty road instead of the
  // points of an earlier one.
  ListRoadPoints.clear();
  ListRoadBlock.clear();
  GameObject* built =
      engine().Instantiate("OnlineMaps/Online_Map_" + ThreeDigits(mapId), Vector3::zero(), Quaternion::identity());
  map = built;
  if (!built) {
    spdlog::error("duel map {} could not be built", mapId);
    return;
  }
  const NetworkService* service = network();
  // Without a service this device plays the master's side, so the scene can also run alone.
  const bool master = !service || service->isMasterClient();
  // The two sides race on separate point lists: the master takes Point1s, the other player
  // Point2s.
  if (const Transform* points = built->transform().Find(master ? "Point1s" : "Point2s")) LoadListRoadPoints(*points);
  if (const Transform* road = built->transform().Find("Road")) {
    for (Transform* block : road->children()) {
      ListRoadBlock.push_back(&block->gameObject());
      // The finish line is a height a fixed distance below the gate. Both progress bars measure
      // against it.
      if (block->gameObject().name() == "Gate") targetY = block->position().y - kFinishLineBelowGate;
    }
  }
  if (ListRoadPoints.empty()) spdlog::error("duel map {} has no road: the duel cannot be played", mapId);
  // The argument counts must equal the number of values SendOnArena passes: nine for the player,
  // five for an enemy. Either player may send the two spawns, but ReadyToBattle must come from the
  // master. The rules are filled in here because the limit on enemy spawns is the enemy count of
  // the chosen map, the same number at which AddEnemyToAttack stops.
  remoteCalls_ = {{
      {"SpawnPlayerOnNetwork", 9, CallSender::AnyPeer, true, 1},
      {"ReadyToBattle", 0, CallSender::Master, false, 1},
      {"SpawnEnemyOnNetwork", 5, CallSender::AnyPeer, true, currEnemyNumber},
  }};
}

void OnlineArenaController::LoadListRoadPoints(const Transform& _root) { LoadRoadPoints(_root, ListRoadPoints); }

void OnlineArenaController::SpawnPlayerEverywhere() {
  NetworkService* service = network();
  const bool master = !service || service->isMasterClient();
  // One side is assumed when the room has no "P" property. Together with the master flag the
  // number picks the start spot.
  int sides = 1;
  if (service) {
    if (auto found = service->roomProperties().find("P"); found != service->roomProperties().end()) {
      sides = detail::ConvertArg<int>(found->second);
    }
  }
  const Vector3 spot = DuelStartSpot(master, sides);
  const int charId = GameMaster::CurrCharacterId();
  const int gunId = GameMaster::CurrGunId();
  GameObject* character = engine().Instantiate("LocalCharacters/Local_Character_" + ThreeDigits(charId), spot,
                                               Quaternion::Euler(kDuelStartEuler));
  LocalPlayerController* player = character ? character->GetComponent<LocalPlayerController>() : nullptr;
  if (!player) {
    spdlog::error("local character {} has no LocalPlayerController: no duel", charId);
    return;
  }
  mainPlayer = character;
  // The whole length of the race for the progress bar, taken as height only. It needs the targetY
  // found while the map was built.
  targetDisPlayer = std::fabs(targetY - spot.y);
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetTarget(character);
  player->SetGameController(this);
  player->LoadGun(gunId);

  if (GameObject* marker = userIndicator.Get(); marker && player->gunHandle) {
    // The gun handle hangs under the head and the head under the body, so two steps up the
    // hierarchy give both targets of the indicator. If either step is missing the marker is shown
    // without targets.
    Transform* head = player->gunHandle->transform().parent();
    Transform* body = head ? head->parent() : nullptr;
    if (auto* indicator = marker->GetComponent<IndicatorConroller>(); indicator && body) {
      indicator->SetTarget(&body->gameObject(), &head->gameObject());
      marker->transform().SetPosition(body->position() + Vector3::up() * kIndicatorAbove);
    }
    marker->SetActive(true);
  }

  // Stays 0 when the character has no view or there is no service. Otherwise the id must be set on
  // the local view before it is announced, because the opponent's mirror takes the same id and the
  // two find each other by it.
  int viewId = 0;
  if (auto* view = character->GetComponent<NetworkView>(); view && service) {
    viewId = service->AllocateViewId();
    view->SetViewId(viewId);
  }

  playerCharId = charId;
  // A name that is empty after cleaning splits in two: this screen shows the translated "ME",
  // while the opponent receives the translated "GUEST" followed by a random number.
  std::string sentName = CleanPlayerName(GameMaster::UserNameLeaderboard());
  if (!sentName.empty()) {
    playerName = sentName;
  } else {
    playerName = GameMaster::TranslateLanguage("ME");
    sentName =
        GameMaster::TranslateLanguage("GUEST") + std::to_string(random().Range(kGuestNumberFrom, kGuestNumberBelow));
  }
  playerAvatar = GameMaster::UserAvatar();
  playerLevel = GameMaster::UserLevel();
  // Buffered because the creator of the room spawns while still alone. The room hands the call to
  // the opponent on joining. The order of the values is the parameter order of
  // SpawnPlayerOnNetwork.
  SendOnArena("SpawnPlayerOnNetwork", CallTarget::OthersBuffered,
              {viewId, charId, gunId, sentName, playerAvatar, playerLevel, countryId, spot, kDuelStartEuler});
}

// Does nothing without a view or a service, so callers need not check for either.
void OnlineArenaController::SendOnArena(const char* method, CallTarget target, std::vector<MethodArg> args) {
  NetworkView* view = gameObject().GetComponent<NetworkView>();
  if (view && network()) view->RPC(method, target, std::move(args));
}

// ---------------------------------------------------------------- waiting for the opponent

void OnlineArenaController::Update() {
  if (isWaitingFriend) StepWaitingClock();
  if (gameState == kDuelRacing) StepProgressBars();
  // One tap gives one shot: the state changes to kPlayerFired at once, and further taps are
  // ignored until the player is ready to fire again. Each shot schedules a miss check that lets a
  // surviving enemy answer.
  if (gameState == kDuelRacing && playerState == kPlayerReadyToFire && engine().input().GetMouseButtonDown(0)) {
    playerState = kPlayerFired;
    PlayerFireToEnemy();
    Invoke("CheckEnemyDie", kMissCheckSeconds);
  }
}

// Adds up frame time but acts only when the rounded second changes, so the label is not rebuilt
// every frame. Halves round to the even number: 2.5 shows as 2 and 3.5 as 4.
void OnlineArenaController::StepWaitingClock() {
  timeToWaitFriend += engine().time().deltaTime;
  const int seconds = RoundHalfToEven(timeToWaitFriend);
  if (seconds == tmpTimeToWaitFriend) return;
  tmpTimeToWaitFriend = seconds;
  SetText(txtTimeCounter, WaitingClockLabel(seconds));
  if (seconds > kLongestWaitSeconds) {
    // Only the clock stops here. The room and the connection stay, so an opponent who arrives
    // while the panel is up still starts the duel, and ShowReadyToBattle hides the panel.
    isWaitingFriend = false;
    SetShown(PanelNotFound, true);
  }
}

void OnlineArenaController::OnClickWaitFriend() {
  PlaySoundClick();
  SetShown(PanelNotFound, false);
  // Both counters go back to zero together. A leftover total would pass the limit again on the
  // next frame and bring the panel straight back.
  timeToWaitFriend = 0;
  tmpTimeToWaitFriend = 0;
  isWaitingFriend = true;
}

void OnlineArenaController::OnClickCancelMatching() {
  GameMaster::LogEventAction("user_cancel_matching_duel");
  LeaveToHome();
}

void OnlineArenaController::OnClickExit() { LeaveToHome(); }

void OnlineArenaController::LeaveToHome() {
  // Set before Disconnect, whose OnDisconnected report would otherwise show the connection-lost
  // panel to a player who chose to leave.
  isExisted = true;
  if (NetworkService* service = network()) service->Disconnect();
  engine().LoadScene(kHomeSceneIndex);
}

// ---------------------------------------------------------------- the opponent and the intro

void OnlineArenaController::SpawnPlayerOnNetwork(int viewId, int charId, int gunId, std::string _friendName,
                                                 std::string _friendAvatar, int _friendLevel, int /*_countryId*/,
                                                 Vector3 pos, Vector3 rot) {
  // Runs on the device that receives the opponent's announcement. The mirror is built from the
  // sender's character id and placed where the sender stands.
  GameObject* mirror =
      engine().Instantiate("RemoteCharacters/Remote_Character_" + ThreeDigits(charId), pos, Quaternion::Euler(rot));
  if (mirror) {
    remotePlayer = mirror;
    // The mirror takes the sender's view id, so the state and calls sent for the original arrive
    // at this object.
    if (auto* view = mirror->GetComponent<NetworkView>()) view->SetViewId(viewId);
    if (auto* controller = mirror->GetComponent<RemotePlayerController>()) {
      controller->LoadGun(gunId);
      controller->SetGameController(this);
    }
  } else {
    spdlog::error("remote character {} could not be made", charId);
  }
  // Reached without a mirror too. The duel then goes on, and the opponent's progress bar stays
  // still because it has no object to measure.
  friendCharId = charId;
  // Whatever the other device sent, only a short clean name reaches the screen.
  friendName = CleanPlayerName(_friendName);
  friendAvatar = CleanPeerText(_friendAvatar, kMaxPeerTokenChars);
  friendLevel = _friendLevel;
  // The opponent's race is measured from its own start, so two players who start at different
  // heights both begin with an empty bar.
  targetDisFriend = std::fabs(targetY - pos.y);
  NetworkService* service = network();
  // Only the master replies, so the start is sent once. The room is hidden first, which keeps
  // random joins out of a duel that is about to begin. The call goes to All, so the master enters
  // its own intro through the same method as the opponent.
  if (service && service->isMasterClient()) {
    service->SetRoomVisible(false);
    SendOnArena("ReadyToBattle", CallTarget::All, {});
  }
}

// Runs on both devices and begins the timetable: the versus panel after 0.5 seconds, its exit 2
// seconds later, and the race 2.5 seconds after the panel, so 3 seconds from this call.
void OnlineArenaController::ReadyToBattle() { Invoke("ShowReadyToBattle", kReadyToIntroSeconds); }

void OnlineArenaController::ShowReadyToBattle() {
  // A result reached before the intro (the opponent left, the connection dropped) is final.
  if (ResultIsIn()) return;
  // The fee is taken here, once an opponent is present, so a player who cancels while waiting pays
  // nothing. The saturating sum keeps the total from wrapping around.
  GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), -kEntryFee));
  // Stops the waiting clock, which could otherwise raise the not-found panel during the duel.
  isWaitingFriend = false;
  SetShown(PanelWaitingFriend, false);
  SetShown(PanelNotFound, false);
  SetShown(PanelMainUI, true);
  FillVersusWidgets();
  SetShown(PanelStartBattle, true);
  Invoke("HideStartBattle", kIntroOutSeconds);
  Invoke("StartGame", kIntroSeconds);
}

// Fills the versus panel, the race header and both result panels in one pass, so a result later
// needs just its reason text and its panel. The pictures follow the character ids, not the avatar
// strings.
void OnlineArenaController::FillVersusWidgets() {
  const std::string level = GameMaster::TranslateLanguage("LEVEL") + " ";
  for (const Handle<Image>* image : {&imgPlayerAvatarOnVs, &imgPlayerAvatarOnHeader, &UserImageWin, &UserImageLose}) {
    SetSprite(*image, CharIcon(playerCharId));
  }
  for (const Handle<Text>* label : {&txtPlayerNameOnVs, &txtPlayerNameOnHeader, &txtUserNameWin, &txtUserNameLose}) {
    SetText(*label, playerName);
  }
  SetText(txtPlayerLevelOnVs, level + std::to_string(playerLevel));
  SetText(txtPlayerLevelOnHeader, level + std::to_string(playerLevel));
  for (const Handle<Image>* image :
       {&imgFriendAvatarOnVs, &imgFriendAvatarOnHeader, &FriendImageWin, &FriendImageLose}) {
    SetSprite(*image, CharIcon(friendCharId));
  }
  for (const Handle<Text>* label :
       {&txtFriendNameOnVs, &txtFriendNameOnHeader, &txtFriendNameWin, &txtFriendNameLose}) {
    SetText(*label, friendName);
  }
  SetText(txtFriendLevelOnVs, level + std::to_string(friendLevel));
  SetText(txtFriendLevelOnHeader, level + std::to_string(friendLevel));
}

// Only plays the exit animation. StartGame switches the panel off half a second later.
void OnlineArenaController::HideStartBattle() {
  if (GameObject* panel = PanelStartBattle.Get()) {
    if (auto* animator = panel->GetComponent<Animator>()) animator->Play(kAnimIntroOut);
  }
}

void OnlineArenaController::StartGame() {
  // Hidden even when a result is already in, so the versus panel does not stay over the result.
  SetShown(PanelStartBattle, false);
  // Nothing restarts the race once the duel is decided, also not a result that came in
  // during the intro.
  if (ResultIsIn()) return;
  GameMaster::LogEventAction("play_mode_duel");
  gameState = kDuelRacing;
  // Must come before AddEnemyToAttack: it moves currPointIndex to the player's next stop, and the
  // search for the enemy's post starts right after that index.
  PlayerGotoAttackPoint();
  playerState = kPlayerWalking;
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetEnabled(true);
  AddEnemyToAttack();
}

// ---------------------------------------------------------------- the race

void OnlineArenaController::PlayerGotoAttackPoint() {
  // Fills ListPointsToAttack with the points of the next leg and returns the index from which the
  // following leg continues. With an empty leg the player gets no order to move.
  currPointIndex = BuildLegToNextStop(ListRoadPoints, currPointIndex, ListPointsToAttack);
  if (LocalPlayerController* player = localPlayer(); player && !ListPointsToAttack.empty()) {
    player->GoToAttackPoint(ListPointsToAttack);
  }
}

void OnlineArenaController::AddEnemyToAttack() {
  // currEnemyIndex counts the enemies already beaten. On a map with three enemies the values 0, 1
  // and 2 each bring one in, and 3 ends the supply, so the last leg is walked without an enemy.
  if (currEnemyIndex >= currEnemyNumber) return;
  int post = -1;
  // Takes the first enemy post strictly after the player's stop.
  for (int index = currPointIndex + 1; index < static_cast<int>(ListRoadPoints.size()); ++index) {
    if (ListRoadPoints[static_cast<std::size_t>(index)].Is(RoadPointKind::EnemyPost)) {
      post = index;
      break;
    }
  }
  // The point after the post is where the enemy's walk begins, so a post at the very end of the
  // road cannot be used.
  if (post < 0 || post + 1 >= static_cast<int>(ListRoadPoints.size())) {
    spdlog::error("duel map {} has no enemy post with a point beyond it after road point {}", currMapId,
                  currPointIndex);
    return;
  }
  int enemyType = 0;
  int enemyId = 0;
  // The plan maps an enemy's number to a type. Type 2 draws an id from 24 to 63. Any other type,
  // or no entry, draws one from 1 to 19, and a planned type other than 2 still goes out in the
  // spawn message.
  const auto planned = bossTypeIndex.find(currEnemyIndex);
  if (planned != bossTypeIndex.end() && planned->second == kBossType) {
    enemyId = random().Range(kFirstBossId, kLastBossId + 1);
    enemyType = kBossType;
  } else {
    enemyId = random().Range(kFirstEnemyId, kLastEnemyId + 1);
    if (planned != bossTypeIndex.end()) enemyType = planned->second;
  }
  // Cleared before the new enemy is made, so a failure below leaves currentEnemy with null and not
  // with the enemy just beaten.
  scriptEnemyObject = nullptr;
  GameObject* created = engine().Instantiate("LocalEnemies/Local_Enemy_" + ThreeDigits(enemyId), kSpawnBelowScene,
                                             Quaternion::identity());
  LocalEnemyController* enemy = created ? created->GetComponent<LocalEnemyController>() : nullptr;
  if (!enemy) {
    spdlog::error("local enemy {} has no LocalEnemyController: it cannot be brought in", enemyId);
    return;
  }
  scriptEnemyObject = created;
  enemy->SetGameController(this);
  enemy->player = mainPlayer;
  // The network's type word (0 for an ordinary enemy) is not the enemy's own: an ordinary
  // enemy keeps its template's type, which its body-hit rule kills by.
  if (enemyType == kBossType) enemy->enemyType = kBossType;
  if (enemyType == kBossType && !bossIconTemplate.empty()) {
    if (GameObject* icon = engine().Instantiate(bossIconTemplate, &created->transform())) {
      icon->transform().SetLocalPosition(kBossIconAbove);
      icon->SetActive(true);
      enemy->SetIconRequireHeadshot(icon);
    }
  }
  if (enemyType == kBossType) {
    SetShown(BossAppearEff, true);
    Invoke("HideBossAppearEff", kBossAppearEffSeconds);
  }

  // The enemy walks its two points against the direction of the road. With the post at index 6 it
  // goes from point 7 back to point 6, towards the player.
  EnemyListPointsToAttack.clear();
  EnemyListPointsToAttack.push_back(ListRoadPoints[static_cast<std::size_t>(post + 1)]);
  EnemyListPointsToAttack.push_back(ListRoadPoints[static_cast<std::size_t>(post)]);
  enemyCurrPointIndex = post + 1;
  if (LocalPlayerController* player = localPlayer()) player->SetEnemy(created);
  // As with the player, the id is set on the local view first and then announced, and it stays 0
  // without a view or a service.
  int viewId = 0;
  NetworkService* service = network();
  if (auto* view = created->GetComponent<NetworkView>(); view && service) {
    viewId = service->AllocateViewId();
    view->SetViewId(viewId);
  }
  // The mirror must exist on the other device before the enemy's own messages reach it.
  SendOnArena("SpawnEnemyOnNetwork", CallTarget::OthersBuffered,
              {viewId, enemyId, enemyType, kSpawnBelowScene, Vector3::zero()});
  enemy->GoToAttackPoint(EnemyListPointsToAttack, EnemyController::kGoOrdinary);
}

// Makes the opponent's enemy visible on this device. The type is not needed because the enemy id
// alone selects the template. If the mirror cannot be made, the error is logged and the duel goes
// on without it.
void OnlineArenaController::SpawnEnemyOnNetwork(int viewId, int enemyId, int /*enemyType*/, Vector3 pos,
                                                Vector3 rot) {
  GameObject* mirror =
      engine().Instantiate("RemoteEnemies/Remote_Enemy_" + ThreeDigits(enemyId), pos, Quaternion::Euler(rot));
  if (!mirror) {
    spdlog::error("remote enemy {} could not be made", enemyId);
    return;
  }
  if (auto* view = mirror->GetComponent<NetworkView>()) view->SetViewId(viewId);
  if (auto* controller = mirror->GetComponent<RemoteEnemyController>()) controller->SetGameController(this);
}

void OnlineArenaController::PlayerFireToEnemy() {
  if (LocalPlayerController* player = localPlayer()) player->FireBullet();
}

void OnlineArenaController::CheckEnemyDie() {
  // Runs one second after a shot. A hit or dead enemy does not answer, and neither does one whose
  // duel was decided in the meantime.
  if (enemyState == kEnemyHit || enemyState == kEnemyDead || gameState != kDuelRacing) return;
  if (LocalEnemyController* enemy = currentEnemy()) enemy->FireToPlayer();
}

// Marks the shot as a hit, so the pending CheckEnemyDie does not make the enemy fire back.
void OnlineArenaController::EnemyHitDamage(int /*enemyType*/, int /*_hp*/, int /*_hpMax*/) { enemyState = kEnemyHit; }

void OnlineArenaController::EnemyHeadShotDamage(int /*enemyType*/, int /*hp*/, int /*hpMax*/) {
  SetShown(HeadShotEff, true);
  Invoke("HideHeadShotEff", kHeadShotEffSeconds);
  enemyState = kEnemyHit;
}

void OnlineArenaController::HideHeadShotEff() { SetShown(HeadShotEff, false); }

void OnlineArenaController::HideBossAppearEff() { SetShown(BossAppearEff, false); }

void OnlineArenaController::EnemyIsDie() {
  // The check still pending belongs to the shot that killed this enemy. Left running, it could
  // make the next enemy fire for a miss that did not happen.
  CancelInvoke("CheckEnemyDie");
  enemyState = kEnemyDead;
  // The order matters: the player's leg moves currPointIndex and the increment moves on the boss
  // plan, and AddEnemyToAttack reads both.
  PlayerGotoAttackPoint();
  playerState = kPlayerWalking;
  ++currEnemyIndex;
  AddEnemyToAttack();
}

void OnlineArenaController::StepProgressBars() {
  timeToUpdateProgressBar -= engine().time().deltaTime;
  if (timeToUpdateProgressBar > 0) return;
  // The countdown starts again from the full interval, so the bars move in steps and not on every
  // frame.
  timeToUpdateProgressBar = kProgressEverySeconds;
  const auto step = [this](const Handle<GameObject>& character, float distance, float& shown, const Handle<Image>& bar) {
    const GameObject* object = character.Get();
    // A distance of zero or less would break the division below. It also means that no start has
    // been measured for this side yet.
    if (!object || distance <= 0) return;
    const float height = object->transform().position().y;
    // The share of the climb already done, rounded to a whole step. With a distance of 40 and 10
    // still to go, the value is three quarters of kProgressMax.
    const auto value =
        static_cast<float>(RoundHalfToEven(kProgressMax - std::fabs(height - targetY) * kProgressMax / distance));
    // A bar only moves forward: a character that drops back a little keeps its best value.
    if (value <= shown) return;
    shown = value;
    SetFill(bar, value / kProgressMax);
  };
  step(mainPlayer, targetDisPlayer, valueToUpdatePlayer, imgPlayerToTarget);
  step(remotePlayer, targetDisFriend, valueToUpdateFriend, imgFriendToTarget);
}

// ---------------------------------------------------------------- results

bool OnlineArenaController::ResultIsIn() const { return gameState == kDuelWon || gameState == kDuelOver; }

void OnlineArenaController::CallShowGameWin(int winType) {
  if (ResultIsIn()) return;
  PlaySoundVictoryLevel();
  if (GameObject* fireworks = FireWorkEffect.Get()) {
    if (const Camera* camera = mainCamera.Get()) {
      fireworks->transform().SetPosition(camera->transform().position() + kFireworkFromCamera);
    }
    fireworks->SetActive(true);
  }
  gameState = kDuelWon;
  const char* key = winType == kWinAtGate           ? "YOU_FINISH"
                    : winType == kWinOpponentKilled ? "OPPONENT_KILLED"
                                                    : "OPPONENT_GIVEN_UP";
  SetText(txtWinDesc, GameMaster::TranslateLanguage(key));
  // Booked now and not together with the panel, so leaving during the delay does not cost the
  // player the win.
  RecordWin(winType);
  // A finish at the gate leaves more time before the panel. In the other cases the current enemy
  // may still be shooting, so its automatic fire is cancelled.
  if (winType == kWinAtGate) {
    Invoke("ShowGameWin", kShowWinAtGateSeconds);
    return;
  }
  Invoke("ShowGameWin", kShowWinSeconds);
  if (LocalEnemyController* enemy = currentEnemy()) enemy->RemoveCallAutoFire();
}

void OnlineArenaController::RecordWin(int winType) {
  // The streak is raised before the points are worked out, so this win already counts: after two
  // wins in a row the third is scored with a streak of 3. Both sums saturate and cannot wrap
  // around.
  const int streak = Mathf::SaturatingAdd(GameMaster::DuelWinNumber(), 1);
  GameMaster::SetDuelWinNumber(streak);
  const int score = Mathf::SaturatingAdd(GameMaster::DuelScore(), DuelWinPoints(streak, winType));
  GameMaster::SetDuelScore(score);
  GameMaster::UpdateTopDuel(score);
}

void OnlineArenaController::ShowGameWin() {
  GameMaster::LogEventAction("User_win_mode_duel");
  GameMaster::SetHaveAddCoins(kWinCoins);
  SetShown(PanelWin, true);
}

void OnlineArenaController::PlayerIsDie() {
  // A death counts only during the race, so one that comes after a win changes nothing.
  // kDuelWaiting is not a final state, which lets CallShowGameLose go through and set the final
  // one.
  if (gameState != kDuelRacing) return;
  gameState = kDuelWaiting;
  SetShown(userIndicator, false);
  CallShowGameLose(kLoseKilled);
}

void OnlineArenaController::CallShowGameLose(int loseType) {
  if (ResultIsIn()) return;
  PlaySoundSlotLose();
  gameState = kDuelOver;
  // A loss ends the winning streak but leaves the duel score as it is.
  GameMaster::SetDuelWinNumber(0);
  SetText(txtLoseDesc, GameMaster::TranslateLanguage(loseType == kLoseKilled ? "YOU_KILLED" : "OPPONENT_FINISH"));
  Invoke("ShowGameLose", kShowLoseSeconds);
}

void OnlineArenaController::ShowGameLose() {
  GameMaster::LogEventAction("User_lose_mode_duel");
  SetShown(PanelLose, true);
}

// The opponent's leaving is a win even before the race starts, and the pending intro then finds
// the result and backs out. After a loss CallShowGameWin ignores it, so a winner going home does
// not turn the result around.
void OnlineArenaController::OnPlayerLeftRoom(const NetworkPlayer& /*player*/) { CallShowGameWin(kWinOpponentLeft); }

void OnlineArenaController::OnDisconnected(DisconnectCause /*cause*/) {
  // Silent when the player left by choice or a result is already on its way, so the win or lose
  // panel is not replaced. Otherwise the duel ends without a winner: neither the streak nor the
  // score changes.
  if (isExisted || ResultIsIn()) return;
  gameState = kDuelOver;
  isWaitingFriend = false;
  SetShown(PanelMainUI, false);
  SetShown(PanelWaitingFriend, false);
  SetShown(PanelNotFound, false);
  SetShown(PanelDisconnected, true);
}

// ---------------------------------------------------------------- effects and sounds

void OnlineArenaController::ShowDamageEff(Vector3 screenPosition, const std::string& content) {
  GameObject* canvasObject = MainCanvas.Get();
  // The damage text is decoration, so a missing canvas or template skips it without an error.
  if (!canvasObject || txtDamageEff.empty()) return;
  GameObject* text = engine().Instantiate(txtDamageEff, &canvasObject->transform());
  if (!text) return;
  // In canvas units rather than 750 / width, which holds only while the canvas matches the width.
  const Canvas* canvas = canvasObject->GetComponent<Canvas>();
  if (auto* place = text->GetComponent<RectTransform>(); place && canvas) {
    place->SetCanvasPosition(canvas->ScreenToCanvasPoint(Vector2(screenPosition.x, screenPosition.y)));
  }
  if (Text* label = text->GetComponentInChildren<Text>(true)) label->text = content;
  text->SetActive(true);
  engine().Destroy(text, kDamageTextSeconds);
}

// Hangs the body under a rolling object and throws that object backwards and up, seen from the
// body's own facing. The caller decides how long the roller lives. The result is null when there
// is no template or it cannot be created, and the body then stays where it was.
GameObject* OnlineArenaController::FlingOnRoller(Transform& body, float backSpeed, float upSpeed) {
  if (rollerTemplate.empty()) return nullptr;
  GameObject* roller =
      engine().Instantiate(rollerTemplate, body.position() + Vector3::up() * kRollerLift, body.rotation());
  if (!roller) return nullptr;
  roller->SetActive(true);
  roller->transform().SetForward(body.forward());
  body.SetParent(&roller->transform());
  if (auto* fling = roller->GetComponent<DieEffect>()) {
    fling->StartRoll(-roller->transform().forward() * backSpeed + Vector3::up() * upSpeed);
  }
  return roller;
}

void OnlineArenaController::ShowRollDie(Transform& enemy) {
  // The enemy's roller is removed after three seconds. The rollers of the two players are given no
  // lifetime.
  if (GameObject* roller = FlingOnRoller(enemy, 17, 35)) engine().Destroy(roller, kEnemyRollerLifetime);
}

void OnlineArenaController::ShowRollDiePlayer(Transform& character) {
  FlingOnRoller(character, 16, 25);
  // The camera stops following, so it does not chase the thrown body.
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetEnabled(false);
}

void OnlineArenaController::ShowRollDieRemotePlayer(Transform& character) { FlingOnRoller(character, 16, 25); }

void OnlineArenaController::PlayBloodEff(int enemyId, Vector3 hitPoint, Vector3 forward, Vector3 right) {
  if (subBlood.empty()) return;
  // Ordinary enemies use the entry with their own id, if the list reaches that far: enemy 7 needs
  // at least eight entries. Bosses and other ids share entry 0.
  const bool ordinary = enemyId >= kFirstEnemyId && enemyId <= kLastEnemyId &&
                        enemyId < static_cast<int>(subBlood.size());
  SpawnBloodDroplets(engine(), subBlood[ordinary ? static_cast<std::size_t>(enemyId) : 0], hitPoint, forward, right);
}

void OnlineArenaController::PlaySubBulletEff(Vector3 hitPoint, Vector3 forward, Vector3 right) {
  SpawnWallImpact(engine(), wallImpactTemplate, subBullet, hitPoint, forward, right);
}

void OnlineArenaController::PlayClip(const std::string& clip) {
  // The duel's clips all pass through here, so this one check of the sound setting silences them
  // together.
  if (GameMaster::SettingSoundsOnOff() != 1 || clip.empty()) return;
  if (AudioSource* source = audioSource.Get()) source->PlayOneShot(clip);
}

void OnlineArenaController::PlaySoundFire(int gunId) {
  const int index = GunSoundIndex(gunId);
  // A gun without a matching clip fires silently.
  if (index >= 0 && index < static_cast<int>(clipGunSound.size())) {
    PlayClip(clipGunSound[static_cast<std::size_t>(index)]);
  }
}

void OnlineArenaController::PlaySoundEnemyFire() { PlayClip(clipShotgun); }
void OnlineArenaController::PlaySoundHeadShot() { PlayClip(headShot); }

void OnlineArenaController::PlaySoundHitDamage() {
  // The player's level picks one of six hit sounds in turn: level 13 gives index 1. A shorter list
  // leaves the missing ones silent.
  const std::size_t index = static_cast<std::size_t>(GameMaster::UserLevel()) % 6;
  if (index < listSoundHitDamage.size()) PlayClip(listSoundHitDamage[index]);
}

void OnlineArenaController::PlaySoundFootStep() { PlayClip(footStepeff); }
void OnlineArenaController::PlaySoundClick() { PlayClip(soundClick); }
void OnlineArenaController::PlaySoundVictoryLevel() { PlayClip(victoryLevel); }
void OnlineArenaController::PlaySoundSlotLose() { PlayClip(slotLose); }

}  // namespace tarvolo
