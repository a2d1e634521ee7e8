// RewardController runs the seven-day reward calendar on PanelDailyReward: coins on most
// days, a gun on day 3 and an outfit on days 4 and 6 while there are unowned ones to give.
// Items are granted and the day recorded when the panel is filled; coins are added when it
// closes, twice over when the player watched the doubling advert. Opened from the home
// screen's start, or in the level after the boss reward at level 4, where closing it starts
// the next level.
#pragma once

#include <array>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class AudioSource;
class GameObject;
class Image;
class Text;

class RewardController : public Component {
  TARVOLO_COMPONENT(RewardController)

 public:
  static constexpr int kDays = 7;
  /// What each day pays in coins when it has no item to give.
  static constexpr std::array<int, kDays> kDayCoins = {50, 100, 250, 300, 350, 400, 450};
  /// Earned values up to this are item ids; above it, coin amounts.
  static constexpr int kMaxItemId = 200;
  static constexpr float kEffectDelay = 0.75f;
  static constexpr float kCloseButtonDelay = 1.5f;
  static constexpr float kNextLevelDelay = 4;
  static constexpr int kCoinAnimationStyle = 3;

  /// The first id of `candidates` the player does not own, or 0.
  static int FirstUnownedGun(const std::vector<int>& candidates);
  static int FirstUnownedChar(const std::vector<int>& candidates);

  bool wantsUpdates() const override { return false; }

  void FillData(int days, bool ingame);
  void OnClickClose();
  void OnClickWatchAdsx2();
  void CloseAfterWatchAds();
  void showEffectGetReward();
  void ShowCloseButton();
  void LoadNextLevel();

  // --- candidates, in the order they are given ---
  std::vector<int> listGunReward = {28, 19, 26, 11, 3, 21};
  std::vector<int> listCharReward4 = {4, 6, 7, 8};
  std::vector<int> listCharReward6 = {5, 9, 10, 103};

  // --- scene references ---
  /// The unclaimed look of days 1 to 6.
  std::vector<Handle<GameObject>> RewardDay;
  /// The day texts and check marks of days 1 to 7.
  std::vector<Handle<Text>> txtDay;
  std::vector<Handle<GameObject>> check;
  Handle<Image> iconReward3;
  Handle<Image> iconReward4;
  Handle<Image> iconReward6;
  Handle<GameObject> coinValReward3;
  Handle<GameObject> coinIconReward3;
  Handle<GameObject> coinValReward4;
  Handle<GameObject> coinIconReward4;
  Handle<GameObject> coinValReward6;
  Handle<GameObject> coinIconReward6;
  Handle<GameObject> btnClose;
  Handle<GameObject> btnWatchAds;
  Handle<GameObject> btnCloseNoAds;
  Handle<AudioSource> aud;

  // --- state ---
  int dayComeback = 0;
  bool isIngame = false;
  int rewardGunIdReward3 = 0;
  int rewardCharIdReward4 = 0;
  int rewardCharIdReward6 = 0;
  int rewardCoin = 0;
  int rewardGunId = 0;
  int rewardCharId = 0;
  /// 1 when an item was paid (no doubling), 0 for coins.
  int showButtonCloseType = 0;

 private:
  /// The item shown on `day`: what the day recorded, else the first unowned candidate.
  static int ItemShownOn(int day, int firstUnowned);
  void ShowItemOrCoins(const Handle<Image>& icon, const Handle<GameObject>& coinVal,
                       const Handle<GameObject>& coinIcon, int itemId, bool isGun);
  void MarkDay(int day);
  void Pay(int days);
  void Close(int coinFactor);
};

}  // namespace tarvolo
