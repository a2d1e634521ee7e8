// The places that offer a rewarded advert and what each pays. A place sets its reward mode
// and asks for a video (ShowRewardedVideo); the analytics events of the request come from
// RequestEvents; when the video closes, PayoutWhenClosed says what the level controller
// pays for the mode, given whether the reward was granted first.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolo {

class Engine;

/// Where every rewarded video is shown.
inline constexpr std::string_view kRewardedPlacement = "rw_default";
/// What a coin advert pays.
inline constexpr int kAdvertCoins = 50;

enum class RewardAction {
  None,
  ContinueLevel,      ///< hide the continue panel, then ContinusGame
  ShowGameOver,       ///< hide the continue panel, then ShowGameOver (a continue advert closed early)
  Coins,              ///< ShowCoinMoveAnimtion(coins, coinAnimationStyle)
  GunAdvertStep,      ///< AppendWatchedAds(adsForGunId), then UpdateListGunAds
  OutfitAdvertStep,   ///< AppendWatchedCharAds(adsForCharId), then UpdateListCharAds
  RespinBossWheel,    ///< Respin of the boss reward wheel
  SlotSpin,           ///< OnClickStart of the slot machine
  DoubleDailyReward,  ///< CloseAfterWatchAds of the daily reward
  DoubleBossReward,   ///< CloseAfterWatchAds of the boss reward
};

struct RewardPayout {
  RewardAction action = RewardAction::None;
  int coins = 0;
  int coinAnimationStyle = 0;
  /// Hide the not-enough-coins panel (HidePanelNotEnoughCoin) before the coins.
  bool hideNotEnoughCoinPanel = false;
  bool operator==(const RewardPayout&) const = default;
};

/// One place that offers a rewarded advert.
struct RewardPlace {
  int mode;
  std::string_view request;  ///< the level controller's request operation
  std::string_view event;    ///< analytics event at the request; empty: none
  /// A second event at the request, with the level number appended; empty: none.
  std::string_view levelEvent;
  RewardPayout pay;  ///< when the video closes after its reward was granted
};

/// The ten places, by mode 0 to 9.
std::span<const RewardPlace> RewardPlaces();
/// The place of a mode, or nullopt for a mode outside 0 to 9.
std::optional<RewardPlace> RewardPlaceOf(int mode);

/// The analytics events a request for `mode` reports, in order.
std::vector<std::string> RequestEvents(int mode, int userLevel);

/// What to pay when the video of a request for `mode` closes: the place's payout when the
/// reward was granted first; when it was not, a continue advert ends the level with the game
/// over and any other place pays nothing. A mode outside 0 to 9 pays nothing.
RewardPayout PayoutWhenClosed(int mode, bool rewardGranted);

/// Shows a rewarded video at kRewardedPlacement when the advertising service has one ready;
/// false when it has none (the caller shows its try-again-later panel).
bool ShowRewardedVideo(Engine& engine);

}  // namespace tarvolo
