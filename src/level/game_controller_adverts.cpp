// The level controller's side of the rewarded adverts: every place asks for its video here
// with its mode, and the close of the video pays what that mode pays, to the place's panel.
#include <string>

#include "engine/transform.h"
#include "level/game_controller.h"
#include "level/home_scene_hooks.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "services/reward_dispatch.h"

namespace tarvolo {

namespace {

// Where the home screen builds these panels under MainCanvas.
constexpr std::string_view kDailyRewardPanelPath = "DailyReward/PanelDailyReward";
constexpr std::string_view kSlotMachinePanelPath = "PanelSlotMachine";

/// The level's reference to a panel when it has one, else the object at `path` below the
/// canvas.
Handle<GameObject> PanelOrFound(const Handle<GameObject>& panel, const Handle<GameObject>& canvas,
                                std::string_view path) {
  // A panel that is already set wins. Without a canvas there is nothing to search, so the empty
  // handle comes back, and an unknown path also ends in an empty handle.
  if (panel || !canvas) return panel;
  Transform* found = canvas.Get()->transform().Find(path);
  return found ? Handle<GameObject>(&found->gameObject()) : Handle<GameObject>();
}

}  // namespace

// The mode has to be stored before the video is asked for, because CallHandleWhenRewardClosed
// reads it to choose the payout. The events are logged even when no video could be shown.
void GameController::RequestRewardedAd(int mode) {
  rewardVideoMode = mode;
  ShowRewardedAd();
  for (const std::string& event : RequestEvents(mode, GameMaster::UserLevel())) GameMaster::LogEventAction(event);
}

void GameController::OnClickWatchAdsInGameOver() { RequestRewardedAd(kCoinInGameOverMode); }

void GameController::OnClickWatchAdsInShop() { RequestRewardedAd(kCoinInShopMode); }

void GameController::ShowAdsRewardForGun(int gunId) {
  GameController* level = staticScript();
  if (!level) return;
  // The id is kept on the level until the video closes, when the GunAdvertStep payout records the
  // watched advert for it.
  level->adsForGunId = gunId;
  level->RequestRewardedAd(kGunUnlockMode);
}

void GameController::ShowAdsRewardForChar(int charId) {
  GameController* level = staticScript();
  if (!level) return;
  level->adsForCharId = charId;
  level->RequestRewardedAd(kOutfitUnlockMode);
}

void GameController::OnClickWatchAdsInSpin() { RequestRewardedAd(kSecondSpinMode); }

void GameController::OnClickWatchAdsInBuyItem() { RequestRewardedAd(kCoinInBuyItemMode); }

void GameController::OnClickWatchAdsInSlot() { RequestRewardedAd(kSlotSpinMode); }

void GameController::OnClickWatchAdsInDailyReward() { RequestRewardedAd(kDoubleDailyRewardMode); }

void GameController::OnClickWatchAdsInBossReward() { RequestRewardedAd(kDoubleBossRewardMode); }

void GameController::ShowRewardedAd() {
  BindLevelEndUi();
  // Both flags are lowered before each request. A leftover isRewardVideo would count this video as
  // watched, and a leftover isRewardVideoClosed would make its close return without paying.
  isRewardVideo = false;
  isRewardVideoClosed = false;
  GameMaster::SetRewardedAdHandlers(&GameController::HandleAdRewarded, &GameController::HandleAdRewardClosed);
  if (!ShowRewardedVideo(engine())) SetShown(PanelReloadRewardAds, true);
}

void GameController::HandleAdRewarded() {
  // This only notes that the reward was earned; the payout itself waits for the close. The level
  // is looked up at the time of the call, and without one nothing happens.
  if (GameController* level = staticScript()) level->isRewardVideo = true;
}

void GameController::HandleAdRewardClosed() {
  if (GameController* level = staticScript()) level->CallHandleWhenRewardClosed();
}

void GameController::CallHandleWhenRewardClosed() {
  // Lets one request pay only once: a second close finds the flag raised, and only ShowRewardedAd
  // lowers it again.
  if (isRewardVideoClosed) return;
  isRewardVideoClosed = true;
  const RewardPayout payout = PayoutWhenClosed(rewardVideoMode, isRewardVideo);
  HomeSceneHooks* home = homeHooks();
  switch (payout.action) {
    case RewardAction::None:
      return;
    case RewardAction::ContinueLevel:
      SetShown(PanelContinusGame, false);
      ContinusGame();
      return;
    case RewardAction::ShowGameOver:
      SetShown(PanelContinusGame, false);
      ShowGameOver();
      return;
    case RewardAction::Coins:
      // The home hooks may be null, so each use is guarded. The coins are paid either way.
      if (payout.hideNotEnoughCoinPanel && home) home->HidePanelNotEnoughCoin();
      ShowCoinMoveAnimtion(payout.coins, payout.coinAnimationStyle);
      return;
    case RewardAction::GunAdvertStep:
      // The advert is recorded before the list is refreshed, and it counts even when there is no
      // home screen to refresh.
      GameMaster::AppendWatchedAds(adsForGunId);
      if (home) home->UpdateListGunAds();
      return;
    case RewardAction::OutfitAdvertStep:
      GameMaster::AppendWatchedCharAds(adsForCharId);
      if (home) home->UpdateListCharAds();
      return;
    case RewardAction::RespinBossWheel:
      CallOnPanel(panelBossReward, "Respin");
      return;
    case RewardAction::SlotSpin:
      // The empty handle forces the lookup under MainCanvas, as no reference to this panel is
      // passed in. The daily reward below tries PanelDailyReward first.
      CallOnPanel(PanelOrFound({}, MainCanvas, kSlotMachinePanelPath), "OnClickStart");
      return;
    case RewardAction::DoubleDailyReward:
      CallOnPanel(PanelOrFound(PanelDailyReward, MainCanvas, kDailyRewardPanelPath), "CloseAfterWatchAds");
      return;
    case RewardAction::DoubleBossReward:
      CallOnPanel(panelBossReward, "CloseAfterWatchAds");
      return;
  }
}

void GameController::OnClickCloseReloadRewardAds() {
  PlaySoundClick();
  SetShown(PanelReloadRewardAds, false);
}

}  // namespace tarvolo
