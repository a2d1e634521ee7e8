// HomeController runs the home screen that shares the home scene with the level: the coin,
// level and best-score texts, the daily coins and the daily-reward streak, the one automatic
// popup at start, the camera moves into and out of the armory and wardrobe, settings,
// ranking, rate-us and the not-enough-coins panel. It also holds the shop's operations
// (buy, use, preview, advert unlocks, and the unlock and equip calls the reward panels use).
//
// Its panels are templates (Panels/Home*) built under MainCanvas at Awake; the references
// the layout leaves empty are taken from them by name.
//
// [SECTION] start    [SECTION] camera    [SECTION] home buttons    [SECTION] shop
//
// The implementation is split: home_controller.cpp (start, camera, buttons) and
// home_shop.cpp (the shop).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "level/home_scene_hooks.h"

namespace tarvolo {

class Button;
class GameController;
class GameObject;
class Text;

class HomeController : public Component, public HomeSceneHooks {
  TARVOLO_COMPONENT(HomeController)

 public:
  static constexpr int kDailyCoins = 500;
  /// A last check before today but less than this after it was yesterday.
  static constexpr std::int64_t kStreakWindowSeconds = 100000;
  static constexpr int kMaxReviewPopups = 4;
  static constexpr int kArenaEntryCoins = 50;
  static constexpr float kShopCharacterScale = 1.5f;
  static constexpr float kTallScreenAspect = 0.51f;

  /// The home screen controller of the engine running on this thread, or nullptr.
  static HomeController* staticScript();

  /// Whether the start sequence opens the free slot spin on top of the level about to start.
  static bool OpensFreeSlotSpin(bool isNextPlay, int userLevel);
  /// Whether the rate-us popup is due for these profile values and the remote threshold.
  static bool RateUsDue(int haveClickOnRateUs, int showReviewCounter, int checkForShowReview, int threshold);
  /// Opens an address in the system browser: xdg-open started directly, never through a shell.
  static void OpenInBrowser(const std::string& url);
  /// How rate-us opens the store page; tests swap it.
  static std::function<void(const std::string&)>& urlOpener();

  void Awake() override;
  void Start() override;
  void Update() override;

  // HomeSceneHooks
  void SetPlayerInScene(GameObject& character) override;

  // [SECTION] start ---------------------------------------------------------------------
  void UpdateUserCoin();
  /// Which popup the start sequence opened: 0 none, 1 daily reward, 2 comeback reward, 3 free
  /// slot spin, 4 rate-us.
  int startPopup() const { return startPopup_; }

  // [SECTION] camera --------------------------------------------------------------------
  bool IsOpenFromGameOver() const { return isOpenFromGameOver; }
  void SetIsOpenFromGameOver(bool value) override { isOpenFromGameOver = value; }
  void OpenArmoryInGameOver() override;
  void SetNeedEquipGunId(int gunId) { needEquipGunId = gunId; }

  // [SECTION] home buttons --------------------------------------------------------------
  void OnClickOpenArmory();
  void OnClickCloseArmory();
  void OnClickOpenOutfit();
  void OnClickCloseOutfit();
  void OnClickOpenBlackList();
  void OnClickCloseBlackList();
  void OnclickOpenSetting();
  void OnclickCloseSetting();
  void OnclickMusicOn();
  void OnclickMusicOff();
  void OnclickSoundOn();
  void OnclickSoundOff();
  void OnClickChangeSettingLanguage(int id);
  void OnClickRanking();
  void OnClickSlotMachine();
  void OnClickShowConfirmArena();
  void OnClickHideConfirmArena();
  void OnClickOpenOnlineArena();
  void OnClickRateApp();
  void OnClickCloseRateUs();
  void OnClickCloseNotEnoughCoin();
  void OnClickWatchAdsEnoughCoin();
  void OnClickCloseDailyReward();
  void OnClickCloseComebackReward();
  void HidePanelNotEnoughCoin() override;
  void PlaySoundClick();

  // [SECTION] shop (home_shop.cpp) ------------------------------------------------------
  void FillListItemGunOnShop();
  void FillListItemCharacterOnShop();
  void UpdateListGunAds() override;
  void UpdateListCharAds() override;
  void UpdateUIShop();
  void ClickBuyItemShop(int itemId, int itemType, int price);
  void BuyItemOk(int itemId, int itemType, int price);
  void BuyItemCancel();
  void ClickUseItemShop(int itemId, int itemType, int price);
  void ClickUseItemGunAds(int itemId);
  void ClickUseItemCharAds(int itemId);
  void ClickPreviewGun(int gunId);
  void ClickPreviewChar(int charId);
  void ShowPopupGunInfo(int id);
  void UnlockNewGun(int itemId, bool equip);
  void UnlockNewCharacter(int itemId, bool equip);
  void EquipNewGun(int itemId);
  void EquipNewChar(int itemId);
  void ShowConfirmEquipGun(int gunId);
  void ShowConfirmEquipOutfit(int charId);
  void ShowBuySuccessEff(int type);
  /// Asks for the rewarded advert that counts towards gun `gunId` (mode 3) or outfit
  /// `charId` (mode 4).
  void ShowAdsRewardForGun(int gunId);
  void ShowAdsRewardForChar(int charId);
  /// The level's pause, held by a home popup while it is open (see GameController::HoldPause).
  void HoldPause(const Handle<GameObject>& panel);
  void ReleasePause(const Handle<GameObject>& panel);

  // --- scene references ----------------------------------------------------------------
  Handle<GameObject> mainCam;
  Handle<GameObject> PanelMain;
  Handle<GameObject> PanelArmory;
  Handle<GameObject> PanelOutfit;
  Handle<GameObject> PanelSetting;
  Handle<GameObject> PanelDailyReward;
  Handle<GameObject> PanelGunInfo;
  Handle<GameObject> PanelPopupRateApp;
  Handle<GameObject> PanelSlotMachine;
  Handle<GameObject> PanelComebackReward;
  Handle<GameObject> PanelConfirmBuyItem;
  Handle<GameObject> PanelNotEnoughCoin;
  Handle<GameObject> PanelConfirmEquipGun;
  Handle<GameObject> PanelConfirmEquipOutfit;
  Handle<GameObject> PanelConfirmOpenArena;
  Handle<Text> txtUserCoin;
  Handle<Text> txtLevel;
  Handle<Text> txtUserBestScore;
  Handle<GameObject> imgLevelBg;
  Handle<GameObject> imgLevelPro;
  Handle<GameObject> imgLevelFor;
  Handle<GameObject> txtLevelPro;
  Handle<GameObject> BGShadow;
  Handle<GameObject> PlayerBase;
  std::string buySuccessEff = "Panels/HomeBuyEffect";
  std::string playerBaseTemplate = "Panels/HomePlayerBase";
  Handle<GameObject> ListGunItems;
  Handle<GameObject> ListCharacterItems;
  Handle<GameObject> ListGunAdsItems;
  Handle<GameObject> ListCharAdsItems;
  Handle<GameObject> btnMusicOn;
  Handle<GameObject> btnMusicOff;
  Handle<GameObject> btnSoundsOn;
  Handle<GameObject> btnSoundsOff;
  /// The language buttons, normal and chosen look: English, German, French, Italian.
  std::vector<Handle<GameObject>> BtnLanguage;
  std::vector<Handle<GameObject>> BtnLanguageActive;
  Handle<GameObject> btnRanking;
  Handle<GameObject> btnLuckySlot;
  Handle<GameObject> btnDuel;
  /// Panel templates built under MainCanvas at Awake (the first under PanelMain).
  std::string homeButtonsPanel = "Panels/HomeButtons";
  std::vector<std::string> homePanels = {"Panels/HomeArmory", "Panels/HomeOutfit", "Panels/HomePopups"};
  /// Cell templates the lists are built from.
  std::string gunCellTemplate = "Panels/HomeGunCell";
  std::string charCellTemplate = "Panels/HomeCharCell";
  std::string gunAdsCellTemplate = "Panels/HomeGunAdsCell";
  std::string charAdsCellTemplate = "Panels/HomeCharAdsCell";
  /// Outfits for coins and their price (the advert outfits come from the catalogue).
  std::vector<int> listCharInShop = {2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 1, 103, 104, 105, 106, 110, 111, 112};
  int charShopPrice = 1000;
  int gunShopPrice = 1000;
  /// The cells' grid: columns and the step from one cell to the next (UI units).
  int shopColumns = 5;
  Vector2 shopCellStep{146, 116};

  // --- state ---------------------------------------------------------------------------
  int stateMoveCam = 0;
  float timMove = 0;
  Vector3 currCamPos;
  Vector3 currCamRot;
  Vector3 targetCamPos{3.94f, -4.74f, -14.26f};
  Vector3 targetCamRot{5.597f, 0, 0};
  Vector3 targetCamPosGun{13.03f, -2.35f, -28.48f};
  Vector3 targetCamRotGun{8, -20, 0};
  bool isOpenFromGameOver = false;
  Handle<GameObject> playerInScene;
  int previewGunId = 0;
  int previewCharId = 0;
  int needEquipGunId = 0;

 private:
  GameController* level() const;
  void BuildPanels();
  void BindPanelButtons(GameObject* panel);
  void TakeReferencesFromPanels();
  void BuildShopLists();
  void PlaceCell(GameObject& cell, int index) const;
  /// A new cell of `cellTemplate` for item `id` at the end of `container`, or nullptr.
  GameObject* AddCell(const Handle<GameObject>& container, const std::string& cellTemplate, int id, int price);
  void AddOwnedGunCells();
  void ShowStartTexts();
  void AddDailyCoins();
  /// True when the daily reward panel opened.
  bool CheckDailyRewardStreak();
  void OpenStartPopup(bool dailyRewardOpened);
  void CreditCoinsWonElsewhere();
  void UpdateCameraMove();
  void FinishCameraMove();
  void OpenShopView(int moveState);
  void LeaveShopView(const Handle<GameObject>& panel, int moveState);
  void SetCharacterScale(float scale);
  void SetCameraFollow(bool on);
  void SetLevelDecorationsShown(bool shown);
  void SetMapShown(bool shown);
  void ShowSettingButtons();
  void ShowLanguageButtons(int id);
  void RevertGunPreview();
  void SetOutfitEquipped(int charId);
  void SetGunEquipped(int gunId);
  void RefreshCoinGunCells();
  void RefreshCoinCharCells();

  int startPopup_ = 0;
};

}  // namespace tarvolo
