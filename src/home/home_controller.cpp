/*
 * Runs the home screen: it builds the panels, opens at most one pop-up at start, moves the camera
 * to the shop views and back, and answers the buttons. Awake creates the panels and then looks up
 * the objects inside them; Start uses those to fill texts, give daily coins and choose the pop-up.
 * Opening or leaving a shop sets stateMoveCam and timMove, Update moves the camera from them, and
 * FinishCameraMove shows what belongs at the end. Pauses, sounds and the player's model go through
 * the level's GameController, which may be absent, so calls to it are guarded.
 */
#include "home/home_controller.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "home/item_cells.h"
#include "level/game_controller.h"
#include "level/smooth_camera_follow.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "profile/localization.h"
#include "profile/localize.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// On tall screens Start puts these two positions in place of targetCamPos and targetCamPosGun; the
// view rotations stay as they are.
constexpr Vector3 kTallOutfitViewPos{3.94f, -5.42f, -14.26f};
constexpr Vector3 kTallArmoryViewPos{13.05f, -2.8f, -28.48f};
constexpr Vector2 kRankingButtonPos{222, -67};  // clear of the settings button's label in every language
constexpr Vector2 kLuckySlotButtonPos{74, -288};  // clear of the title
constexpr float kHomeYaw = -45;
constexpr float kArmoryYaw = -20;
constexpr float kOutfitYaw = 0;
// Shares of the move per second: 2 brings the camera in within half a second, 3 takes it back in a
// third of one.
constexpr float kMoveInRate = 2;
constexpr float kMoveOutRate = 3;
/// The settings' language buttons, one per language file.
constexpr int kLanguageButtons = 4;
/// The reward panels, each a root holding its panel of the same name after "Panel".
// The reward panels carry their own components and bind their buttons to them.
constexpr const char* kRewardPanels[] = {"Panels/BossRewardSpin", "Panels/SlotMachine", "Panels/DailyReward",
                                         "Panels/ComebackReward"};

void PlaceButton(const Handle<GameObject>& button, Vector2 position) {
  if (GameObject* object = button.Get()) {
    if (auto* rect = object->GetComponent<RectTransform>()) rect->anchoredPosition = position;
  }
}

/// Enables the duel's matchmaker, which the game puts under the home canvas, and starts it;
/// false when this home screen has none.
bool StartDuelMatchmaking(GameObject* canvas) {
  Transform* found = canvas ? canvas->transform().Find("MatchingRoomController") : nullptr;
  if (!found) return false;
  GameObject& matcher = found->gameObject();
  matcher.SetActive(true);
  // Switching the object on does not switch on components that were disabled one by one, so that
  // is done here, before the connection is started.
  for (const auto& component : matcher.components()) component->SetEnabled(true);
  return CallOnPanel(Handle<GameObject>(&matcher), "StartConnectToServer");
}

}  // namespace

const MethodTable& HomeController::Methods() {
  // Maps the names used by button bindings and by-name calls to the methods. The string is the
  // key, spelling and capitals included, so a method can be renamed as long as its string stays.
  // The table is built on the first call and shared afterwards.
  static const MethodTable table =
      MethodTable()
          .Add("OnClickOpenArmory", &HomeController::OnClickOpenArmory)
          .Add("OnClickCloseArmory", &HomeController::OnClickCloseArmory)
          .Add("OnClickOpenOutfit", &HomeController::OnClickOpenOutfit)
          .Add("OnClickCloseOutfit", &HomeController::OnClickCloseOutfit)
          .Add("OnClickOpenBlackList", &HomeController::OnClickOpenBlackList)
          .Add("OnClickCloseBlackList", &HomeController::OnClickCloseBlackList)
          .Add("OnclickOpenSetting", &HomeController::OnclickOpenSetting)
          .Add("OnclickCloseSetting", &HomeController::OnclickCloseSetting)
          .Add("OnclickMusicOn", &HomeController::OnclickMusicOn)
          .Add("OnclickMusicOff", &HomeController::OnclickMusicOff)
          .Add("OnclickSoundOn", &HomeController::OnclickSoundOn)
          .Add("OnclickSoundOff", &HomeController::OnclickSoundOff)
          .Add("OnClickChangeSettingLanguage", &HomeController::OnClickChangeSettingLanguage)
          .Add("OnClickRanking", &HomeController::OnClickRanking)
          .Add("OnClickSlotMachine", &HomeController::OnClickSlotMachine)
          .Add("OnClickShowConfirmArena", &HomeController::OnClickShowConfirmArena)
          .Add("OnClickHideConfirmArena", &HomeController::OnClickHideConfirmArena)
          .Add("OnClickOpenOnlineArena", &HomeController::OnClickOpenOnlineArena)
          .Add("OnClickRateApp", &HomeController::OnClickRateApp)
          .Add("OnClickCloseRateUs", &HomeController::OnClickCloseRateUs)
          .Add("OnClickCloseNotEnoughCoin", &HomeController::OnClickCloseNotEnoughCoin)
          .Add("OnClickWatchAdsEnoughCoin", &HomeController::OnClickWatchAdsEnoughCoin)
          .Add("OnClickCloseDailyReward", &HomeController::OnClickCloseDailyReward)
          .Add("OnClickCloseComebackReward", &HomeController::OnClickCloseComebackReward)
          .Add("HidePanelNotEnoughCoin", &HomeController::HidePanelNotEnoughCoin)
          .Add("UpdateUserCoin", &HomeController::UpdateUserCoin)
          .Add("OpenArmoryInGameOver", &HomeController::OpenArmoryInGameOver)
          .Add("SetIsOpenFromGameOver", &HomeController::SetIsOpenFromGameOver)
          .Add("SetNeedEquipGunId", &HomeController::SetNeedEquipGunId)
          .Add("UpdateListGunAds", &HomeController::UpdateListGunAds)
          .Add("UpdateListCharAds", &HomeController::UpdateListCharAds)
          .Add("UpdateUIShop", &HomeController::UpdateUIShop)
          .Add("UnlockNewGun", &HomeController::UnlockNewGun)
          .Add("UnlockNewCharacter", &HomeController::UnlockNewCharacter)
          .Add("EquipNewGun", &HomeController::EquipNewGun)
          .Add("EquipNewChar", &HomeController::EquipNewChar)
          .Add("ShowConfirmEquipGun", &HomeController::ShowConfirmEquipGun)
          .Add("ShowConfirmEquipOutfit", &HomeController::ShowConfirmEquipOutfit)
          .Add("BuyItemCancel", &HomeController::BuyItemCancel);
  return table;
}

HomeController* HomeController::staticScript() {
  Engine* engine = Engine::Current();
  // Null without a current engine or without a home screen in the scene, so callers have to check
  // it.
  return engine ? engine->FindObjectOfType<HomeController>() : nullptr;
}

bool HomeController::OpensFreeSlotSpin(bool isNextPlay, int userLevel) {
  // True at level 8 and then at 14, 21, 28 and so on. The lower bound of 11 keeps level 7 out, and
  // 11 itself is not a multiple of 7.
  return isNextPlay && (userLevel == 8 || (userLevel >= 11 && userLevel % 7 == 0));
}

bool HomeController::RateUsDue(int haveClickOnRateUs, int showReviewCounter, int checkForShowReview, int threshold) {
  // Three conditions hold together: the player has not gone to the rating page, the pop-up has
  // been shown fewer than kMaxReviewPopups times, and the counter has reached the threshold.
  // OpenStartPopup resets that counter whenever it shows the pop-up.
  return haveClickOnRateUs == 0 && showReviewCounter < kMaxReviewPopups && checkForShowReview >= threshold;
}

void HomeController::OpenInBrowser(const std::string& url) {
  // Started twice removed, so the browser's end leaves no child of ours to reap.
  const pid_t child = fork();
  if (child < 0) {
    spdlog::warn("home: could not start the browser for {}", url);
    return;
  }
  if (child == 0) {
    if (fork() == 0) {
      std::string program = "xdg-open";
      // execvp wants writable char pointers, hence the local copies. The url is passed as one
      // argument and no shell splits it.
      std::string address = url;
      char* argv[] = {program.data(), address.data(), nullptr};
      execvp(argv[0], argv);
      // Reached only when execvp fails. _exit ends the forked copy without running the game's exit
      // handlers or flushing its copied output buffers a second time.
      _exit(127);
    }
    _exit(0);
  }
  // Waits for the middle process only, which exits right after its own fork, so the game does not
  // stand still while the browser is open.
  waitpid(child, nullptr, 0);
}

// Returns a reference, so the opener can be replaced for the whole process; until then it is
// OpenInBrowser.
std::function<void(const std::string&)>& HomeController::urlOpener() {
  static std::function<void(const std::string&)> opener = OpenInBrowser;
  return opener;
}

GameController* HomeController::level() const { return GameController::Of(engine()); }

// [SECTION] start --------------------------------------------------------------------------

void HomeController::Awake() {
  // The order matters: TakeReferencesFromPanels searches for objects that exist only after
  // BuildPanels has created them.
  BuildPanels();
  TakeReferencesFromPanels();
  BuildShopLists();
}

void HomeController::BuildPanels() {
  GameController* controller = level();
  GameObject* canvas = controller ? controller->MainCanvas.Get() : nullptr;
  if (!canvas) {
    spdlog::warn("home: no MainCanvas; the home screen has no panels");
    return;
  }
  // A PanelMain set by the layout wins; the level's own is the fallback. If neither exists, the
  // home buttons go directly under the canvas.
  if (!PanelMain.Get()) PanelMain = controller->PanelMain;
  GameObject* main = PanelMain.Get();
  GameObject* buttons = engine().Instantiate(homeButtonsPanel, main ? &main->transform() : &canvas->transform());
  BindPanelButtons(buttons);
  // The buttons' shadow goes under everything the home panel shows, the start button included.
  if (Transform* shadow = buttons && main ? buttons->transform().Find("BGShadow") : nullptr) {
    // The move also gives the shadow the path PanelMain/BGShadow, under which
    // TakeReferencesFromPanels looks for it.
    shadow->SetParent(&main->transform(), false);
    shadow->SetAsFirstSibling();
  }
  for (const std::string& path : homePanels) BindPanelButtons(engine().Instantiate(path, &canvas->transform()));
  for (const char* path : kRewardPanels) engine().Instantiate(path, &canvas->transform());
  if (GameObject* nextWanted = controller->PanelNextWanted.Get()) engine().Instantiate("Panels/NextWanted", &nextWanted->transform());
}

// A panel template cannot name this object or the level's, so its buttons bind to its own
// root with the component "HomeController" or "GameController"; they are pointed at the
// object of that component once the panel exists.
void HomeController::BindPanelButtons(GameObject* panel) {
  if (!panel) return;
  GameController* controller = level();
  for (Button* button : panel->GetComponentsInChildren<Button>(true)) {
    for (ClickBinding& binding : button->onClick) {
      // A binding that points anywhere but at the panel's own root is left alone. Once redirected
      // it no longer matches, so a second pass over the same panel changes nothing.
      if (binding.target.Get() != panel) continue;
      if (binding.component == kTypeName) binding.target = Handle<GameObject>(&gameObject());
      else if (binding.component == GameController::kTypeName && controller) {
        binding.target = Handle<GameObject>(&controller->gameObject());
      }
    }
  }
}

void HomeController::TakeReferencesFromPanels() {
  GameController* controller = level();
  if (!controller) return;
  GameObject* canvas = controller->MainCanvas.Get();
  // Fills a handle only while it is empty, so a reference set by the layout is kept. A path that
  // is not found leaves the handle empty, and the code using it copes with that.
  auto find = [canvas](Handle<GameObject>& field, std::string_view path) {
    if (field.Get() || !canvas) return;
    if (Transform* found = canvas->transform().Find(path)) field = Handle<GameObject>(&found->gameObject());
  };
  auto findText = [canvas](Handle<Text>& field, std::string_view path) {
    if (field.Get() || !canvas) return;
    if (Transform* found = canvas->transform().Find(path)) field = found->gameObject().GetComponent<Text>();
  };
  if (!mainCam.Get()) mainCam = controller->mainCam;
  if (!txtUserCoin.Get()) txtUserCoin = controller->txtUserCoin;
  if (!imgLevelBg.Get()) imgLevelBg = controller->imgLevelBg;
  if (!imgLevelPro.Get()) imgLevelPro = controller->imgLevelPro;
  if (!imgLevelFor.Get()) imgLevelFor = controller->imgLevelFor;
  // Here the member is the object and not its Text, because the home screen only shows and hides
  // it; the level's handle therefore has to be checked before it is followed.
  if (!txtLevelPro.Get() && controller->txtLevelPro.Get()) txtLevelPro = &controller->txtLevelPro.Get()->gameObject();
  const std::string buttons = "PanelMain/HomeButtons/";
  findText(txtLevel, buttons + "LevelInfo/txtLevel");
  findText(txtUserBestScore, buttons + "LevelInfo/txtUserBestScore");
  find(btnRanking, buttons + "btnRanking");
  find(btnLuckySlot, buttons + "btnLuckySlot");
  find(btnDuel, buttons + "btnDuel");
  find(BGShadow, "PanelMain/BGShadow");
  find(PanelArmory, "HomeArmory");
  find(ListGunItems, "HomeArmory/Card/ListGunItems");
  find(ListGunAdsItems, "HomeArmory/Card/ListGunAdsItems");
  find(PanelOutfit, "HomeOutfit");
  find(ListCharacterItems, "HomeOutfit/Card/ListCharacterItems");
  find(ListCharAdsItems, "HomeOutfit/Card/ListCharAdsItems");
  const std::string popups = "HomePopups/";
  const std::string settings = popups + "PanelSetting/Card/";
  find(PanelSetting, popups + "PanelSetting");
  find(btnMusicOn, settings + "btnMusicOn");
  find(btnMusicOff, settings + "btnMusicOff");
  find(btnSoundsOn, settings + "btnSoundsOn");
  find(btnSoundsOff, settings + "btnSoundsOff");
  // Both lists get the same length and run in step: entry 2 is BtnLanguage2 in one and
  // BtnLanguageActive2 in the other. Lists set by the layout are kept whole.
  if (BtnLanguage.empty()) {
    BtnLanguage.resize(kLanguageButtons);
    BtnLanguageActive.resize(kLanguageButtons);
    for (int index = 0; index < kLanguageButtons; ++index) {
      find(BtnLanguage[index], settings + "BtnLanguage" + std::to_string(index));
      find(BtnLanguageActive[index], settings + "BtnLanguageActive" + std::to_string(index));
    }
  }
  find(PanelGunInfo, popups + "PanelGunInfo");
  find(PanelPopupRateApp, popups + "PanelPopupRateApp");
  find(PanelConfirmBuyItem, popups + "PanelConfirmBuyItem");
  find(PanelNotEnoughCoin, popups + "PanelNotEnoughCoin");
  find(PanelConfirmEquipGun, popups + "PanelConfirmEquipGun");
  find(PanelConfirmEquipOutfit, popups + "PanelConfirmEquipOutfit");
  find(PanelConfirmOpenArena, popups + "PanelConfirmOpenArena");
  find(PanelDailyReward, "DailyReward/PanelDailyReward");
  find(PanelComebackReward, "ComebackReward/PanelComebackReward");
  find(PanelSlotMachine, "PanelSlotMachine");
  // The level ends on two of these panels: the wheel after a completed wanted list, and the
  // daily reward after the first one.
  find(controller->panelBossReward, "BossRewardSpin");
  // This copy goes the other way, from the home screen to the level, and again only into an empty
  // handle.
  if (!controller->PanelDailyReward.Get()) controller->PanelDailyReward = PanelDailyReward;
}

void HomeController::Start() {
  if (GameController* controller = level()) {
    if (!playerInScene.Get()) playerInScene = controller->mainPlayer;
  }
  if (!PlayerBase.Get() && engine().HasTemplate(playerBaseTemplate)) {
    if (GameObject* base = engine().Instantiate(playerBaseTemplate)) {
      // Stays hidden until a shop view is reached: FinishCameraMove or OpenArmoryInGameOver shows
      // it.
      base->SetActive(false);
      PlayerBase = base;
    }
  }
  const Vector2 screen = engine().screenSize();
  // The aspect is width over height, so a smaller value means a taller screen: 1080 by 2400 gives
  // 0.45. The check on the height prevents a division by zero.
  if (screen.y > 0 && screen.x / screen.y <= kTallScreenAspect) {
    targetCamPos = kTallOutfitViewPos;
    targetCamPosGun = kTallArmoryViewPos;
  }
  isOpenFromGameOver = false;
  ShowStartTexts();
  PlaceButton(btnRanking, kRankingButtonPos);
  PlaceButton(btnLuckySlot, kLuckySlotButtonPos);
  SetShown(btnDuel, true);
  // A layout without the slot machine's panel shows no button for it.
  SetShown(btnLuckySlot, PanelSlotMachine.Get() != nullptr);
  AddDailyCoins();
  // The result is handed on because the daily reward comes first: when it has opened,
  // OpenStartPopup only records it and holds the pause.
  const bool dailyRewardOpened = CheckDailyRewardStreak();
  OpenStartPopup(dailyRewardOpened);
  CreditCoinsWonElsewhere();
  GameMaster::RefreshRemoteConfig();
}

void HomeController::ShowStartTexts() {
  UpdateUserCoin();
  SetText(txtLevel, std::to_string(GameMaster::UserLevel()));
  SetText(txtUserBestScore, std::to_string(GameMaster::UserBestScore()));
}

void HomeController::UpdateUserCoin() { SetText(txtUserCoin, std::to_string(GameMaster::UserCoin())); }

void HomeController::AddDailyCoins() {
  const std::int64_t today = GameMaster::Today();
  // Uses its own day stamp, apart from the streak's. With >=, a second start on the same day or a
  // clock set back pays nothing.
  if (GameMaster::LastDayCheckDailyReward() >= today) return;
  GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), kDailyCoins));
  UpdateUserCoin();
  GameMaster::SetLastDayCheckDailyReward(today);
}

bool HomeController::CheckDailyRewardStreak() {
  const std::int64_t today = GameMaster::Today();
  const std::int64_t last = GameMaster::LastDayCheckReward();
  // On the first start there is no earlier day to compare with, so today is stored and no reward
  // opens.
  if (last == 0) {
    GameMaster::SetLastDayCheckReward(today);
    return false;
  }
  if (last >= today) return false;
  GameMaster::SetLastDayCheckReward(today);
  // last still holds the previous stamp, although the profile already has the new one. Inside the
  // window the streak grows by one day; from the window's end on it drops to 0 and the earned
  // rewards are reset.
  if (today < last + kStreakWindowSeconds) {
    GameMaster::SetNumberDayComeback(Mathf::SaturatingAdd(GameMaster::NumberDayComeback(), 1));
    // The panel is filled before it is shown. If it cannot be called, the day still counts, but
    // false lets another pop-up have its turn.
    if (!CallOnPanel(PanelDailyReward, "FillData", {GameMaster::NumberDayComeback(), false})) return false;
    SetShown(PanelDailyReward, true);
    return true;
  }
  GameMaster::SetNumberDayComeback(0);
  GameMaster::ResetDailyRewardEarned();
  return false;
}

void HomeController::OpenStartPopup(bool dailyRewardOpened) {
  // The first branch that applies wins: daily reward, comeback reward, free slot spin, then the
  // rating request. startPopup_ records the choice as 1 to 4, and each branch holds the pause for
  // the panel it opened.
  if (dailyRewardOpened) {
    startPopup_ = 1;
    HoldPause(PanelDailyReward);
  } else if (GameMaster::IsBeginPlay() && CallOnPanel(PanelComebackReward, "CheckToShowComebackReward") &&
             PanelComebackReward.Get()->activeSelf()) {
    // The check is called first because it opens the panel itself when a reward is due; activeSelf
    // then tells whether it did. If not, the chain goes on to the slot machine.
    startPopup_ = 2;
    HoldPause(PanelComebackReward);
  } else if (OpensFreeSlotSpin(GameMaster::IsNextPlay(), GameMaster::UserLevel()) &&
             CallOnPanel(PanelSlotMachine, "InitStatus", {2})) {
    // Reached only when InitStatus could be called, here with 2; the home button passes 1.
    SetShown(PanelSlotMachine, true);
    startPopup_ = 3;
    HoldPause(PanelSlotMachine);
  } else if (RateUsDue(GameMaster::HaveClickOnRateUs(), GameMaster::ShowReviewCounter(),
                       GameMaster::CheckForShowReview(), GameMaster::GetTimeShowRateReview())) {
    // Counts this showing towards the limit and starts the wait for the next one from zero.
    GameMaster::SetShowReviewCounter(GameMaster::ShowReviewCounter() + 1);
    GameMaster::SetCheckForShowReview(0);
    SetShown(PanelPopupRateApp, true);
    startPopup_ = 4;
    HoldPause(PanelPopupRateApp);
  }
}

void HomeController::CreditCoinsWonElsewhere() {
  const int coins = GameMaster::HaveAddCoins();
  if (coins <= 0) return;
  if (GameController* controller = level()) controller->ShowCoinMoveAnimtion(coins, 3);
  // Cleared after the coins have been handed to the animation, so the next start does not credit
  // them again.
  GameMaster::SetHaveAddCoins(0);
}

void HomeController::HoldPause(const Handle<GameObject>& panel) {
  GameController* controller = level();
  // The pause is held in the name of the panel's object, so it has to be released with that same
  // object. Without a panel or a level this does nothing.
  if (GameObject* popup = panel.Get(); popup && controller) controller->HoldPause(*popup);
}

void HomeController::ReleasePause(const Handle<GameObject>& panel) {
  GameController* controller = level();
  if (GameObject* popup = panel.Get(); popup && controller) controller->ReleasePause(*popup);
}

void HomeController::SetPlayerInScene(GameObject& character) { playerInScene = Handle<GameObject>(&character); }

// [SECTION] camera -------------------------------------------------------------------------

void HomeController::Update() {
  if (stateMoveCam != 0) UpdateCameraMove();
}

void HomeController::UpdateCameraMove() {
  GameObject* camera = mainCam.Get();
  if (!camera) {
    stateMoveCam = 0;
    return;
  }
  // The states are 1 into the armory, 2 out of it, 3 into the outfits, 4 out of them; 0 means that
  // no move is running.
  const bool armory = stateMoveCam <= 2;
  const bool moveIn = stateMoveCam == 1 || stateMoveCam == 3;
  const Vector3 viewPos = armory ? targetCamPosGun : targetCamPos;
  const Vector3 viewRot = armory ? targetCamRotGun : targetCamRot;
  const float viewYaw = armory ? kArmoryYaw : kOutfitYaw;
  const float t = timMove;
  // On the way out the two ends are swapped, so t runs from 0 to 1 in both directions.
  const Vector3 position = moveIn ? Vector3::Lerp(currCamPos, viewPos, t) : Vector3::Lerp(viewPos, currCamPos, t);
  const float pitch = moveIn ? Mathf::Lerp(currCamRot.x, viewRot.x, t) : Mathf::Lerp(viewRot.x, currCamRot.x, t);
  // The yaw runs between fixed angles and not from the saved camera rotation: halfway into the
  // armory it is -32.5, between -45 and -20.
  const float yaw = moveIn ? Mathf::Lerp(kHomeYaw, viewYaw, t) : Mathf::Lerp(viewYaw, kHomeYaw, t);
  camera->transform().SetPosition(position);
  camera->transform().SetEulerAngles(Vector3(pitch, yaw, 0));
  SetCharacterScale(moveIn ? Mathf::Lerp(1, kShopCharacterScale, t) : Mathf::Lerp(kShopCharacterScale, 1, t));
  timMove += time().deltaTime * (moveIn ? kMoveInRate : kMoveOutRate);
  // The step was taken after this frame was placed, so the last placed t is below 1 and
  // FinishCameraMove has to set the exact end position.
  if (timMove >= 1) FinishCameraMove();
}

void HomeController::FinishCameraMove() {
  const int finished = stateMoveCam;
  // Cleared first, so that Update stops moving the camera and OpenShopView accepts clicks again;
  // the local copy tells which move has ended.
  stateMoveCam = 0;
  timMove = 1;
  GameObject* camera = mainCam.Get();
  const bool moveIn = finished == 1 || finished == 3;
  if (moveIn) {
    if (camera) {
      camera->transform().SetPosition(finished == 1 ? targetCamPosGun : targetCamPos);
      camera->transform().SetEulerAngles(finished == 1 ? targetCamRotGun : targetCamRot);
    }
    SetCharacterScale(kShopCharacterScale);
    // The shop panel appears only now that the camera has arrived, and the map is hidden from here
    // on, not during the move.
    SetShown(finished == 1 ? PanelArmory : PanelOutfit, true);
    SetMapShown(false);
    SetShown(PlayerBase, true);
    return;
  }
  if (camera) {
    camera->transform().SetPosition(currCamPos);
    camera->transform().SetEulerAngles(currCamRot);
  }
  SetCharacterScale(1);
  // The main panel and the level decorations return only at the end of the way back. The follower
  // is switched on last, after the camera is at its saved place.
  SetShown(PanelMain, true);
  SetMapShown(true);
  SetShown(PlayerBase, false);
  SetLevelDecorationsShown(true);
  SetCameraFollow(true);
}

// The level's follower would pull the camera back to the road while a shop view is shown.
void HomeController::SetCameraFollow(bool on) {
  GameController* controller = level();
  if (SmoothCameraFollow* follower = controller ? controller->scriptSmoothCamera.Get() : nullptr) {
    follower->SetEnabled(on);
  }
}

void HomeController::SetCharacterScale(float scale) {
  if (GameObject* character = playerInScene.Get()) character->transform().SetLocalScale(Vector3(scale, scale, scale));
}

void HomeController::SetLevelDecorationsShown(bool shown) {
  for (const Handle<GameObject>* part : {&imgLevelBg, &imgLevelPro, &imgLevelFor, &txtLevelPro, &BGShadow}) {
    SetShown(*part, shown);
  }
}

void HomeController::SetMapShown(bool shown) {
  if (GameController* controller = level()) {
    if (GameObject* map = controller->GetCurrMap()) map->SetActive(shown);
  }
}

void HomeController::OpenArmoryInGameOver() {
  // Puts the camera, scale and panels straight into the state that the armory move ends in,
  // without setting stateMoveCam. The home camera position is not saved on this path.
  RevertGunPreview();
  SetCameraFollow(false);
  if (GameObject* camera = mainCam.Get()) {
    camera->transform().SetPosition(targetCamPosGun);
    camera->transform().SetEulerAngles(targetCamRotGun);
  }
  SetCharacterScale(kShopCharacterScale);
  SetShown(PanelArmory, true);
  SetMapShown(false);
  SetShown(PlayerBase, true);
  FillListItemGunOnShop();
  SetShown(PanelMain, false);
  SetLevelDecorationsShown(false);
  if (GameController* controller = level()) controller->PlayerChangeToInShop();
}

void HomeController::RevertGunPreview() {
  // 0 means that nothing was previewed. The level is asked to equip again only when the previewed
  // gun differs from the one in the profile.
  if (previewGunId > 0 && previewGunId != GameMaster::CurrGunId()) {
    if (GameController* controller = level()) controller->EquipNewGun();
  }
  previewGunId = 0;
}

// [SECTION] home buttons -------------------------------------------------------------------

void HomeController::PlaySoundClick() {
  if (GameController* controller = level()) controller->PlaySoundClick();
}

void HomeController::OnClickOpenArmory() { OpenShopView(1); }

void HomeController::OnClickCloseArmory() {
  PlaySoundClick();
  // Coming from the game over screen, the whole home scene is loaded again in place of a camera
  // move, since there is no saved position to return to.
  if (isOpenFromGameOver) {
    engine().LoadScene(kHomeSceneIndex);
    return;
  }
  RevertGunPreview();
  LeaveShopView(PanelArmory, 2);
}

void HomeController::OnClickOpenOutfit() { OpenShopView(3); }

void HomeController::OnClickCloseOutfit() {
  PlaySoundClick();
  // The outfit counterpart of RevertGunPreview: trying on outfit 5 while 3 is equipped makes the
  // level equip the character again.
  if (previewCharId > 0 && previewCharId != GameMaster::CurrCharacterId()) {
    if (GameController* controller = level()) controller->EquipCharacter();
  }
  previewCharId = 0;
  LeaveShopView(PanelOutfit, 4);
}

/// Starts the camera move into the armory (1) or the wardrobe (3) with its cells filled.
void HomeController::OpenShopView(int moveState) {
  PlaySoundClick();
  // A click during a move is ignored; otherwise a position halfway along would be saved as the
  // home position.
  if (stateMoveCam != 0) return;
  if (GameObject* camera = mainCam.Get()) {
    // These are the values that the way back leads to, taken before the first step of the move.
    currCamPos = camera->transform().position();
    currCamRot = camera->transform().eulerAngles();
  }
  SetCameraFollow(false);
  stateMoveCam = moveState;
  timMove = 0;
  // The cells are filled at the start of the move, so they are ready when FinishCameraMove shows
  // the panel.
  if (moveState == 1) FillListItemGunOnShop();
  else FillListItemCharacterOnShop();
  SetShown(PanelMain, false);
  SetLevelDecorationsShown(false);
  if (GameController* controller = level()) controller->PlayerChangeToInShop();
}

/// Hides the shop panel and starts the camera move back home (2 or 4).
void HomeController::LeaveShopView(const Handle<GameObject>& panel, int moveState) {
  // The shop goes away and the map comes back at once, so the camera travels back over a visible
  // level. The main panel waits for the end of the move.
  SetShown(panel, false);
  SetMapShown(true);
  SetShown(PlayerBase, false);
  stateMoveCam = moveState;
  timMove = 0;
  if (GameController* controller = level()) controller->PlayerChangeToInGame();
}

void HomeController::OnClickOpenBlackList() {
  PlaySoundClick();
  if (GameController* controller = level()) controller->ShowBlackList();
}

void HomeController::OnClickCloseBlackList() {
  PlaySoundClick();
  if (GameController* controller = level()) SetShown(controller->PanelBlackList, false);
}

void HomeController::OnclickOpenSetting() {
  PlaySoundClick();
  // Both refreshes read the profile and come before the panel is shown, so it opens with the
  // current settings.
  ShowSettingButtons();
  ShowLanguageButtons(GameMaster::SettingLanguage());
  SetShown(PanelSetting, true);
}

void HomeController::ShowSettingButtons() {
  // Only the value 1 counts as on. One button of each pair is shown, the other hidden.
  const bool music = GameMaster::SettingMusicOnOff() == 1;
  const bool sounds = GameMaster::SettingSoundsOnOff() == 1;
  SetShown(btnMusicOn, music);
  SetShown(btnMusicOff, !music);
  SetShown(btnSoundsOn, sounds);
  SetShown(btnSoundsOff, !sounds);
}

void HomeController::OnclickCloseSetting() {
  PlaySoundClick();
  SetShown(PanelSetting, false);
}

void HomeController::OnclickMusicOn() {
  PlaySoundClick();
  // Written before the refresh, because ShowSettingButtons reads the setting back from the
  // profile. The other three switches below keep the same order.
  GameMaster::SetSettingMusicOnOff(1);
  ShowSettingButtons();
}

void HomeController::OnclickMusicOff() {
  PlaySoundClick();
  GameMaster::SetSettingMusicOnOff(0);
  ShowSettingButtons();
}

void HomeController::OnclickSoundOn() {
  PlaySoundClick();
  GameMaster::SetSettingSoundsOnOff(1);
  ShowSettingButtons();
}

void HomeController::OnclickSoundOff() {
  PlaySoundClick();
  GameMaster::SetSettingSoundsOnOff(0);
  ShowSettingButtons();
}

void HomeController::OnClickChangeSettingLanguage(int id) {
  PlaySoundClick();
  // LoadLanguage takes no id, so the choice has to be stored before it. The texts are filled last,
  // once the new language is loaded.
  GameMaster::SetSettingLanguage(id);
  ShowLanguageButtons(id);
  GameMaster::LoadLanguage();
  Localize::FillAll(engine());
}

void HomeController::ShowLanguageButtons(int id) {
  // One button per language file: English (both of its indexes), German, French, Italian.
  const bool known = id >= 0 && id < static_cast<int>(kLangIndex.size());
  // Ids 0 and 1 both give button 0, id 2 gives button 1 and id 4 gives button 3. An unknown id
  // gives the list's size, which matches no index, so no language is marked as active.
  const std::size_t chosen = known ? static_cast<std::size_t>(std::max(id - 1, 0)) : BtnLanguage.size();
  for (std::size_t index = 0; index < BtnLanguage.size() && index < BtnLanguageActive.size(); ++index) {
    SetShown(BtnLanguage[index], index != chosen);
    SetShown(BtnLanguageActive[index], index == chosen);
  }
}

void HomeController::OnClickRanking() {
  PlaySoundClick();
  GameMaster::ShowLeaderBoard();
}

void HomeController::OnClickSlotMachine() {
  PlaySoundClick();
  // If the panel cannot be set up, nothing is shown and no pause is held that would have no close
  // button to end it.
  if (!CallOnPanel(PanelSlotMachine, "InitStatus", {1})) return;
  SetShown(PanelSlotMachine, true);
  HoldPause(PanelSlotMachine);
}

void HomeController::OnClickShowConfirmArena() {
  PlaySoundClick();
  SetShown(PanelConfirmOpenArena, true);
}

void HomeController::OnClickHideConfirmArena() {
  PlaySoundClick();
  SetShown(PanelConfirmOpenArena, false);
}

void HomeController::OnClickOpenOnlineArena() {
  PlaySoundClick();
  // Having exactly the entry price is enough. When coins are short, the confirm panel stays open
  // behind the message; this method only compares the balance and takes nothing from it.
  if (GameMaster::UserCoin() < kArenaEntryCoins) {
    SetShown(PanelNotEnoughCoin, true);
    return;
  }
  SetShown(PanelConfirmOpenArena, false);
  GameController* controller = level();
  if (!StartDuelMatchmaking(controller ? controller->MainCanvas.Get() : nullptr)) {
    spdlog::warn("home: no duel matchmaker in this scene");
  }
  GameMaster::LogEventAction("click_online_duel");
}

void HomeController::OnClickRateApp() {
  PlaySoundClick();
  // From now on RateUsDue is false, so the pop-up is not offered at later starts. The panel itself
  // stays open until OnClickCloseRateUs hides it and releases its pause.
  GameMaster::SetHaveClickOnRateUs(1);
  urlOpener()(ServicesOf(engine()).settings.storePageUrl);
}

void HomeController::OnClickCloseRateUs() {
  PlaySoundClick();
  SetShown(PanelPopupRateApp, false);
  ReleasePause(PanelPopupRateApp);
}

void HomeController::OnClickCloseNotEnoughCoin() {
  PlaySoundClick();
  SetShown(PanelNotEnoughCoin, false);
}

void HomeController::OnClickWatchAdsEnoughCoin() {
  PlaySoundClick();
  // The level runs the advert; this panel is closed separately, through OnClickCloseNotEnoughCoin
  // or by name through HidePanelNotEnoughCoin.
  if (GameController* controller = level()) controller->OnClickWatchAdsInBuyItem();
}

void HomeController::HidePanelNotEnoughCoin() { SetShown(PanelNotEnoughCoin, false); }

void HomeController::OnClickCloseDailyReward() {
  PlaySoundClick();
  SetShown(PanelDailyReward, false);
  ReleasePause(PanelDailyReward);
  // A gun waiting to be equipped is offered only after the daily reward has closed. The id is
  // cleared afterwards, so closing the panel another time does not ask again.
  if (needEquipGunId > 0) {
    ShowConfirmEquipGun(needEquipGunId);
    needEquipGunId = 0;
  }
}

void HomeController::OnClickCloseComebackReward() {
  PlaySoundClick();
  // Hides the panel and releases its pause without granting anything; the granting is done in
  // ComebackReward::OnClickClose.
  SetShown(PanelComebackReward, false);
  ReleasePause(PanelComebackReward);
}

}  // namespace tarvolo
