/*
 * One constant table, indexed by reward mode, ties each advert request to its analytics events and
 * its payout. The request and the later close of the video are linked only by the mode the caller
 * passes both times; nothing here remembers a video in progress. RequestEvents and
 * PayoutWhenClosed both go through RewardPlaceOf, so an unknown mode gives no events and an empty
 * payout. ShowRewardedVideo takes no mode and does not consult the table.
 */
#include "services/reward_dispatch.h"

#include <array>

#include "services/service_set.h"

namespace tarvolo {

namespace {

constexpr RewardPayout Pay(RewardAction action) { return {action}; }
constexpr RewardPayout PayCoins(int style, bool hideNotEnoughCoinPanel = false) {
  return {RewardAction::Coins, kAdvertCoins, style, hideNotEnoughCoinPanel};
}

// Keep the entries in mode order without gaps: RewardPlaceOf picks them by position and does not
// compare the `mode` field.
constexpr std::array<RewardPlace, 10> kRewardPlaces = {{
    {0, "OnclickContinusGame", "Continus_by_ads", "Continus_by_ads_lv_", Pay(RewardAction::ContinueLevel)},
    {1, "OnClickWatchAdsInGameOver", "Coin_by_ads_in_gameover", "", PayCoins(1)},
    {2, "OnClickWatchAdsInShop", "Coin_by_ads_in_shop", "", PayCoins(2)},
    {3, "ShowAdsRewardForGun", "", "", Pay(RewardAction::GunAdvertStep)},
    {4, "ShowAdsRewardForChar", "", "", Pay(RewardAction::OutfitAdvertStep)},
    {5, "OnClickWatchAdsInSpin", "", "", Pay(RewardAction::RespinBossWheel)},
    {6, "OnClickWatchAdsInBuyItem", "Coin_by_ads_in_buy_item", "", PayCoins(3, true)},
    {7, "OnClickWatchAdsInSlot", "Coin_by_ads_in_slot", "", Pay(RewardAction::SlotSpin)},
    {8, "OnClickWatchAdsInDailyReward", "Coin_by_ads_in_daily", "", Pay(RewardAction::DoubleDailyReward)},
    {9, "OnClickWatchAdsInBossReward", "Coin_by_ads_in_boss_reward", "", Pay(RewardAction::DoubleBossReward)},
}};

constexpr int kContinueMode = 0;

}  // namespace

std::span<const RewardPlace> RewardPlaces() { return kRewardPlaces; }

std::optional<RewardPlace> RewardPlaceOf(int mode) {
  if (mode < 0 || mode >= static_cast<int>(kRewardPlaces.size())) return std::nullopt;
  return kRewardPlaces[mode];
}

std::vector<std::string> RequestEvents(int mode, int userLevel) {
  std::vector<std::string> events;
  std::optional<RewardPlace> place = RewardPlaceOf(mode);
  if (!place) return events;
  if (!place->event.empty()) events.emplace_back(place->event);
  // Mode 0 at level 12 reports "Continus_by_ads" and then "Continus_by_ads_lv_12".
  if (!place->levelEvent.empty()) events.push_back(std::string(place->levelEvent) + std::to_string(userLevel));
  return events;
}

RewardPayout PayoutWhenClosed(int mode, bool rewardGranted) {
  std::optional<RewardPlace> place = RewardPlaceOf(mode);
  if (!place) return {};
  if (rewardGranted) return place->pay;
  return mode == kContinueMode ? Pay(RewardAction::ShowGameOver) : RewardPayout{};
}

bool ShowRewardedVideo(Engine& engine) {
  RewardedAdService& ads = *ServicesOf(engine).rewardedAds;
  if (!ads.IsRewardedVideoReady()) return false;
  ads.ShowRewardedVideo(kRewardedPlacement);
  return true;
}

}  // namespace tarvolo
