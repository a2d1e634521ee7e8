// The end of a level: the exit gate and the clear that moves the profile on to the next
// level, the death with its one continue by rewarded advert, and the game over with its
// panel.
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/routine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/continus_game.h"
#include "engine/render/camera.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/home_scene_hooks.h"
#include "level/level_end_rules.h"
#include "level/player_controller.h"
#include "level/smooth_camera_follow.h"
#include "level/ufo_conntroller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "profile/signed_prefs.h"
#include "services/reward_dispatch.h"

namespace tarvolo {

namespace {

// Ends a level in one of two ways and passes the result to the next scene load through the
// profile. On the winning path AddGateToExist sends the player along the last stretch, and
// ShowClearLevelPanel waits before ShowLevelClear stores the new level and either reloads the
// scene or opens the boss reward. On the losing path PlayerIsDie leads to the continue offer or to
// ShowGameOver. gameState keeps the phases apart. Calls delayed with CallAfter and button clicks
// hold a Handle to the controller and check it before use. Both losing panels need BindLevelEndUi
// first, so their methods call it themselves.
constexpr std::string_view kStoredMapKey = "curr_map";
constexpr float kGateDropHeight = 15;
constexpr float kGateRestAbovePoint = 1;
constexpr float kVictorySoundDelay = 0.5f;
constexpr float kClearAfterGateSeconds = 1.5f;
constexpr float kContinueOfferDelay = 0.6f;
// Added to the camera's position along the world axes, so the camera's rotation does not turn this
// offset. The zero keeps the fireworks at camera height.
const Vector3 kFireworksFromCamera{-9.15f, 0, 7.74f};
/// The first wanted list is complete when the profile reaches this level: the daily reward
/// comes before the next level.
constexpr int kDailyRewardLevel = 4;

// Both parameters are taken by value because the coroutine outlives the caller's statement. A
// reference to the temporary std::function would dangle once the wait begins.
Routine CallAfter(float seconds, std::function<void()> call) {
  co_await WaitForSeconds(seconds);
  call();
}

/// Sets an empty reference to the part at `path` below the canvas (or its component T).
template <class T>
void TakePart(Handle<T>& field, const Transform& canvas, const std::string& path) {
  // A reference that is already set wins over the path, so the scene may supply its own part.
  if (field) return;
  Transform* part = canvas.Find(path);
  if (!part) {
    spdlog::error("the level-end UI has no part at MainCanvas/{}", path);
    return;
  }
  if constexpr (std::is_same_v<T, GameObject>) field = &part->gameObject();
  else field = part->gameObject().template GetComponent<T>();
}

// The operation is a member pointer, so one helper serves every button here. A missing button is
// logged and skipped, and the other buttons are still bound.
void OnClick(const Transform& canvas, const std::string& path, Handle<GameController> level,
             void (GameController::*operation)()) {
  Transform* part = canvas.Find(path);
  Button* button = part ? part->gameObject().GetComponent<Button>() : nullptr;
  if (!button) {
    spdlog::error("the level-end UI has no button at MainCanvas/{}", path);
    return;
  }
  // The listener keeps a Handle and looks it up on each click, so a click that comes after the
  // controller is gone does nothing.
  button->AddListener([level, operation] {
    if (GameController* controller = level.Get()) (controller->*operation)();
  });
}

}  // namespace

// [SECTION] panels -------------------------------------------------------------------------

void GameController::BindLevelEndUi() {
  // The guard keeps a second call from adding the listeners again, which would run each operation
  // twice per click.
  if (levelEndUiBound) return;
  GameObject* canvasObject = MainCanvas.Get();
  if (!canvasObject) return;
  // Set only once the canvas has been found, so a call made before the canvas exists can be
  // repeated later.
  levelEndUiBound = true;
  const Transform& canvas = canvasObject->transform();
  TakePart(PanelContinusGame, canvas, "Continue/PanelContinusGame");
  TakePart(PanelGameOver, canvas, "GameOver/PanelGameOver");
  TakePart(txtLevelGameOver, canvas, "GameOver/PanelGameOver/Card/txtLevelGameOver");
  TakePart(txtBestScoreGameOver, canvas, "GameOver/PanelGameOver/Card/txtBestScoreGameOver");
  TakePart(btnWatchAdsToGetCoin, canvas, "GameOver/PanelGameOver/Card/btnWatchAdsToGetCoin");
  TakePart(PanelReloadRewardAds, canvas, "NoVideo/PanelReloadRewardAds");

  const Handle<GameController> self(this);
  OnClick(canvas, "Continue/PanelContinusGame/Card/btnContinue", self, &GameController::OnclickContinusGame);
  OnClick(canvas, "Continue/PanelContinusGame/Card/btnCancel", self, &GameController::OnclickCancelContinusGame);
  OnClick(canvas, "GameOver/PanelGameOver/Card/btnReplay", self, &GameController::OnClickReplay);
  OnClick(canvas, "GameOver/PanelGameOver/Card/btnHome", self, &GameController::OnClickExitGame);
  OnClick(canvas, "GameOver/PanelGameOver/Card/btnArmory", self, &GameController::OnCliclShowArmoryInGameOver);
  OnClick(canvas, "GameOver/PanelGameOver/Card/btnWatchAdsToGetCoin", self,
          &GameController::OnClickWatchAdsInGameOver);
  OnClick(canvas, "NoVideo/PanelReloadRewardAds/Card/btnCloseReloadRewardAds", self,
          &GameController::OnClickCloseReloadRewardAds);

  if (GameObject* panel = PanelContinusGame.Get()) {
    // The offer component is added when the panel's template has none, then given its controller,
    // cancel button and bar here. It stays disabled until the offer is made.
    auto* offer = panel->GetComponent<tarvolo::ContinusGame>();
    if (!offer) offer = panel->AddComponent<tarvolo::ContinusGame>();
    offer->scriptGameController = this;
    if (Transform* cancel = panel->transform().Find("Card/btnCancel")) offer->btnCancel = &cancel->gameObject();
    if (Transform* bar = panel->transform().Find("Card/BarBg/BarVal")) offer->BarVal = bar->gameObject().GetComponent<Image>();
    offer->SetEnabled(false);
  }
}

// [SECTION] the gate and the clear ---------------------------------------------------------

void GameController::AddGateToExist() {
  // Builds the final route from the current road point up to and including the second enemy post,
  // counting the starting point if it is a post itself. With currPointIndex 5 and posts at 5 and
  // 8, the route is 5, 6, 7, 8 and currPointIndex ends at 8. If fewer than two posts are left, the
  // route runs to the end of the road.
  ListPointsToAttack.clear();
  int posts = 0;
  for (int index = currPointIndex; index < static_cast<int>(ListRoadPoints.size()); ++index) {
    const RoadPoint& point = ListRoadPoints[static_cast<std::size_t>(index)];
    ListPointsToAttack.push_back(point);
    currPointIndex = index;
    if (point.Is(RoadPointKind::EnemyPost) && ++posts == 2) break;
  }
  playerState = kPlayerToGate;
  // The list is empty only when currPointIndex is already past the road's end. Returning here also
  // protects the back() call below, which needs at least one point.
  if (ListPointsToAttack.empty()) {
    StopRun("the map has no road left for the exit gate");
    return;
  }
  const Vector3 last = ListPointsToAttack.back().position();
  // The gate starts 15 units above the last point and is sent to 1 unit above it: for a point at
  // height 2 it appears at 17 and aims for 3. An empty template name or a failed build is logged,
  // and the player still runs to the point.
  GameObject* gate = gateTemplate.empty()
                         ? nullptr
                         : engine().Instantiate(gateTemplate, last + Vector3::up() * kGateDropHeight,
                                                Quaternion::identity());
  if (gate) {
    auto* descent = gate->GetComponent<UFOConntroller>();
    if (!descent) descent = gate->AddComponent<UFOConntroller>();
    descent->SetTargetPos(last + Vector3::up() * kGateRestAbovePoint);
  } else {
    spdlog::error("the exit gate '{}' could not be built", gateTemplate);
  }
  CalculateRoadForView();
  if (PlayerController* player = scriptPlayer.Get()) {
    player->GoToAttackPoint(ListPointsToAttack);
    player->SetEndOfGame();
  }
  Invoke("PlaySoundVictoryLevel", kVictorySoundDelay);
  if (GameObject* fireworks = FireWorkEffect.Get()) {
    if (const Camera* camera = mainCamera.Get()) {
      fireworks->transform().SetPosition(camera->transform().position() + kFireworksFromCamera);
    }
    fireworks->SetActive(true);
  }
}

void GameController::ShowClearLevelPanel() {
  // The wait lasts 1.5 seconds, so the controller is looked up again afterwards instead of being
  // used through a captured this.
  const Handle<GameController> self(this);
  StartCoroutine(CallAfter(kClearAfterGateSeconds, [self] {
    if (GameController* level = self.Get()) level->ShowLevelClear();
  }));
}

void GameController::ShowLevelClear() {
  gameState = kGameCleared;
  // The batch lasts until the method returns, so it also covers AdvanceRequireSchedule, the boss
  // reward calls and the flag written by ReloadGameScene.
  const SignedPrefs::Batch batch;  // the level, its map, score and schedule are kept together
  const int newLevel = Mathf::SaturatingAdd(GameMaster::UserLevel(), 1);
  GameMaster::SetUserLevel(newLevel);
  GameMaster::LogEventAction("User_clear_level_" + std::to_string(newLevel));
  GameMaster::AttributionLogLevelUp(newLevel);

  // The map is drawn once and stored straight away, so the choice is in the profile before the
  // scene is reloaded.
  currMapId = MapIdForNewLevel(newLevel, random());
  SignedPrefs::SetInt(kStoredMapKey, currMapId);
  GameMaster::SetBossAppearType(BossAppearTypeForNewLevel(newLevel, random()));
  AdvanceRequireSchedule(newLevel);

  GameMaster::SetIsBeginPlay(false);
  // The score is carried into the next level, whereas ShowGameOver sets it back to 0.
  GameMaster::SetUserScore(currScore);
  GameMaster::UpdateTopLevel(newLevel);
  GameMaster::SetNumberGameoverAfterReward(0);
  // The stored best is raised before UpdateBestScore reads it back, so that call receives the new
  // record. A score equal to the best changes nothing.
  if (GameMaster::UserBestScore() < currScore) GameMaster::SetUserBestScore(currScore);
  GameMaster::UpdateBestScore(GameMaster::UserBestScore());

  // An ordinary clear reloads at once. A completed wanted list opens the boss reward instead, and
  // the reload then comes from OnClickCloseBossReward or from OnCloseRewardInGame.
  if (!CompletesWantedList(newLevel)) {
    ReloadGameScene(true);
    return;
  }
  ShowBossReward();
  GenSerialListBoss(newLevel);
  GameMaster::SetNeedShowNextWanted(1);
}

void GameController::OnClickCloseBossReward() {
  // ShowLevelClear has already moved the level on, so this matches after level 3 is cleared and
  // the profile stands at 4.
  if (GameMaster::UserLevel() == kDailyRewardLevel && PanelDailyReward) {
    GameMaster::SetNumberDayComeback(Mathf::SaturatingAdd(GameMaster::NumberDayComeback(), 1));
    // The in-level calendar starts the next level itself when it closes.
    if (CallOnPanel(PanelDailyReward, "FillData", {GameMaster::NumberDayComeback(), true})) {
      // Today's date is stored only once the panel has been filled, so a failed fill does not mark
      // the day as checked.
      GameMaster::SetLastDayCheckReward(GameMaster::Today());
      SetShown(PanelDailyReward, true);
      return;
    }
    spdlog::error("the daily reward panel cannot be filled: the next level starts without it");
  }
  ReloadGameScene(true);
}

void GameController::OnCloseRewardInGame() { ReloadGameScene(true); }

void GameController::ReloadGameScene(bool nextLevel) {
  // The flag goes into the profile before the load is requested, so it is there for the scene that
  // opens. True means going on to the next level, false means a lost run.
  GameMaster::SetIsNextPlay(nextLevel);
  engine().LoadScene(kHomeSceneIndex);
}

// [SECTION] death and the continue ---------------------------------------------------------

void GameController::PlayerIsDie() {
  // Only the first death in a running game counts. The state changes at once, so further hits
  // during the 0.6 second wait cannot start a second offer. A death after the time limit has run
  // out is ignored too, because the state is then kGameOver.
  if (gameState != kGameRunning) return;
  gameState = kGameNotRunning;
  // Either mark is enough to refuse: haveShowContinue for an offer already made by this
  // controller, or the profile's count for a continue already used. ContinusGame raises that count
  // and ShowGameOver clears it, so it can outlast a scene reload.
  const bool noContinueLeft = haveShowContinue || GameMaster::NumberUseRestoreHp() != 0;
  const Handle<GameController> self(this);
  StartCoroutine(CallAfter(kContinueOfferDelay, [self, noContinueLeft] {
    GameController* level = self.Get();
    if (!level) return;
    if (noContinueLeft) level->ShowGameOver();
    else level->ShowContinusGame();
  }));
}

void GameController::ShowContinusGame() {
  BindLevelEndUi();
  // Marked when the offer is shown, not when it is accepted, so this controller makes it once.
  haveShowContinue = true;
  gameState = kGameNotRunning;
  GameMaster::SetNumberGameoverAfterReward(0);
  SetShown(PanelContinusGame, true);
  GameObject* panel = PanelContinusGame.Get();
  if (auto* offer = panel ? panel->GetComponent<tarvolo::ContinusGame>() : nullptr) {
    offer->SetActiveOn();
  } else {
    ShowGameOver();  // no offer to make without its panel
  }
}

void GameController::OnclickContinusGame() {
  PlaySoundClick();
  isRewardVideo = false;
  GameObject* panel = PanelContinusGame.Get();
  if (auto* offer = panel ? panel->GetComponent<tarvolo::ContinusGame>() : nullptr) {
    // The cancel button is shown before the advert is requested, which leaves the player a way to
    // game over through OnclickCancelContinusGame.
    offer->ShowCancelButton();
    offer->SetEnabled(false);
  }
  RequestRewardedAd(kContinueMode);
}

void GameController::OnclickCancelContinusGame() {
  PlaySoundClick();
  SetShown(PanelContinusGame, false);
  ShowGameOver();
}

// Puts the player back into the level after a death. Without a character or its controller it
// returns before changing anything, so the game stays stopped.
void GameController::ContinusGame() {
  GameObject* character = mainPlayer.Get();
  PlayerController* player = scriptPlayer.Get();
  if (!character || !player) return;
  // The character is detached before its parent is destroyed, so that it does not go with it.
  if (Transform* roller = character->transform().parent()) {
    character->transform().SetParent(nullptr);
    engine().Destroy(&roller->gameObject());
  }
  if (!ListPointsToAttack.empty()) {
    // The run resumes at the end of the current route, facing the way that road point faces, and
    // not where the player fell.
    const RoadPoint& stop = ListPointsToAttack.back();
    character->transform().SetPosition(stop.position());
    character->transform().SetForward(stop.forward());
  }
  playerState = kPlayerWalking;
  player->ResetAttackState();
  if (EnemyController* enemy = scriptEnemy.Get()) enemy->ResetToWaitState();
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetEnabled(true);
  // The game is set running only after the player, the enemy and the camera have been reset. From
  // here PlayerIsDie accepts a death again, and the count raised below sends that one to game
  // over.
  gameState = kGameRunning;
  GameMaster::SetNumberUseRestoreHp(Mathf::SaturatingAdd(GameMaster::NumberUseRestoreHp(), 1));
}

// [SECTION] game over ----------------------------------------------------------------------

void GameController::ShowGameOver() {
  BindLevelEndUi();
  gameState = kGameOver;
  const SignedPrefs::Batch batch;  // the best score and the reset score are kept together
  const int level = GameMaster::UserLevel();
  // The best score is settled before it is reported and written to the panel, so both show a
  // record set in this run.
  if (GameMaster::UserBestScore() < currScore) GameMaster::SetUserBestScore(currScore);
  // The review counter grows only while the player has not yet clicked on the rating request.
  if (GameMaster::HaveClickOnRateUs() == 0) {
    GameMaster::SetCheckForShowReview(Mathf::SaturatingAdd(GameMaster::CheckForShowReview(), 1));
  }
  GameMaster::UpdateBestScore(GameMaster::UserBestScore());

  SetText(txtLevelGameOver, GameMaster::TranslateLanguage("LEVEL") + " " + std::to_string(level));
  SetText(txtBestScoreGameOver, std::to_string(GameMaster::UserBestScore()));
  GameMaster::LogEventAction("User_die_level_" + std::to_string(level));

  // Clearing the score and the used continues starts the next run at zero with its continue
  // available again.
  GameMaster::SetUserScore(0);
  GameMaster::SetNumberUseRestoreHp(0);
  GameMaster::SetNumberGameoverAfterReward(Mathf::SaturatingAdd(GameMaster::NumberGameoverAfterReward(), 1));
  GameMaster::SetIsNextPlay(false);
  GameMaster::SetIsBeginPlay(false);

  SetLevelProgressShown(false);
  SetRequirementInfoShown(false);
  SetShown(BossAlert, false);
  SetShown(bossHpBarBg, false);
  if (Image* bar = bossHpBarValue.Get()) bar->gameObject().SetActive(false);
  SetShown(btnWatchAdsToGetCoin, true);
  SetShown(PanelGameOver, true);
  // Marks the next rewarded advert as one for coins, so that it is not taken for the continue.
  rewardVideoMode = kCoinInGameOverMode;
}

void GameController::OnClickReplay() {
  GameMaster::LogEventAction("User_replay_level_" + std::to_string(GameMaster::UserLevel()));
  PlaySoundClick();
  SetShown(PanelGameOver, false);
  ReloadGameScene(false);
}

void GameController::OnClickExitGame() {
  PlaySoundClick();
  SetShown(PanelGameOver, false);
  SetShown(PanelMain, true);
  SetShown(TxtScore, false);
  // The lost run (dead character, enemy, road indexes) would stand in the way of a start
  // from the home panel: the scene opens afresh on the same home panel instead.
  ReloadGameScene(false);
}

// Opens the armory without reloading the scene. The lost level's score and enemy are hidden and
// the current character is loaded first, and the home hooks are told that the armory was opened
// from game over.
void GameController::OnCliclShowArmoryInGameOver() {
  SetShown(PanelGameOver, false);
  if (Text* score = txtUserScore.Get()) score->gameObject().SetActive(false);
  if (EnemyController* enemy = scriptEnemy.Get()) enemy->gameObject().SetActive(false);
  LoadPlayerCharacter(GameMaster::CurrCharacterId());
  if (HomeSceneHooks* home = homeHooks()) {
    home->OpenArmoryInGameOver();
    home->SetIsOpenFromGameOver(true);
  }
}

}  // namespace tarvolo
