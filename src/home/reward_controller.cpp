/*
 * FillData does the day's work in one go: it settles which items days 3, 4 and 6 show, marks the
 * earlier days, and has Pay record and credit today's reward. Two delayed calls then mark today
 * and bring up the buttons. Close ends the panel, adds the extra coins when an advert was watched,
 * and either loads the next level or returns to the home screen. The reward fields set by Pay
 * carry the result from the filling to the closing.
 */
#include "home/reward_controller.h"

#include <algorithm>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "home/home_controller.h"
#include "home/item_cells.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"

namespace tarvolo {

namespace {

constexpr Color kClaimedDayColour = Color::FromBytes(254, 208, 99, 255);

// Days count from 1 and the lists from 0. A day outside the list gives null, so day 7 is skipped
// in a list that holds only days 1 to 6.
template <class T>
const Handle<T>* At(const std::vector<Handle<T>>& parts, int day) {
  if (day < 1 || day > static_cast<int>(parts.size())) return nullptr;
  return &parts[static_cast<std::size_t>(day - 1)];
}

}  // namespace

// The delayed calls below name their methods by string, so a renamed method must be changed here
// and there alike.
const MethodTable& RewardController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("FillData", &RewardController::FillData)
                                       .Add("OnClickClose", &RewardController::OnClickClose)
                                       .Add("OnClickWatchAdsx2", &RewardController::OnClickWatchAdsx2)
                                       .Add("CloseAfterWatchAds", &RewardController::CloseAfterWatchAds)
                                       .Add("showEffectGetReward", &RewardController::showEffectGetReward)
                                       .Add("ShowCloseButton", &RewardController::ShowCloseButton)
                                       .Add("LoadNextLevel", &RewardController::LoadNextLevel);
  return table;
}

int RewardController::FirstUnownedGun(const std::vector<int>& candidates) {
  auto it = std::find_if(candidates.begin(), candidates.end(), [](int id) { return !GameMaster::CheckGunHave(id); });
  return it == candidates.end() ? 0 : *it;
}

int RewardController::FirstUnownedChar(const std::vector<int>& candidates) {
  auto it = std::find_if(candidates.begin(), candidates.end(), [](int id) { return !GameMaster::CheckCharHave(id); });
  return it == candidates.end() ? 0 : *it;
}

// A day already paid shows what was given, even though the first unowned candidate has moved on
// since. For days 3, 4 and 6 the coin amounts are 250, 300 and 400, all above kMaxItemId, so a
// recorded 28 reads as an item and a recorded 250 as coins (0). Days 1 and 2 pay less than that
// limit, so this test would not work for them.
int RewardController::ItemShownOn(int day, int firstUnowned) {
  const int earned = GameMaster::ListDailyRewardEarned()[static_cast<std::size_t>(day - 1)];
  if (earned >= 1) return earned <= kMaxItemId ? earned : 0;
  return firstUnowned;
}

void RewardController::FillData(int days, bool ingame) {
  isIngame = ingame;
  rewardCoin = rewardGunId = rewardCharId = showButtonCloseType = 0;
  dayComeback = days;
  GameMaster::LogEventAction("Daily_reward_day_" + std::to_string(days));

  // Must come before Pay, which hands out these very ids; once the item is owned, the search for
  // the first unowned one would give another.
  rewardGunIdReward3 = ItemShownOn(3, FirstUnownedGun(listGunReward));
  rewardCharIdReward4 = ItemShownOn(4, FirstUnownedChar(listCharReward4));
  rewardCharIdReward6 = ItemShownOn(6, FirstUnownedChar(listCharReward6));
  ShowItemOrCoins(iconReward3, coinValReward3, coinIconReward3, rewardGunIdReward3, true);
  ShowItemOrCoins(iconReward4, coinValReward4, coinIconReward4, rewardCharIdReward4, false);
  ShowItemOrCoins(iconReward6, coinValReward6, coinIconReward6, rewardCharIdReward6, false);

  // Today is left unmarked until showEffectGetReward: for day 4 this marks 1 to 3, and for day 7
  // it marks 1 to 6.
  for (int day = 1; day <= std::min(days - 1, kDays - 1); ++day) MarkDay(day);
  SetShown(btnClose, false);
  SetShown(btnWatchAds, false);
  SetShown(btnCloseNoAds, false);
  Pay(days);

  // Comes after the record has been read for the icons and written by Pay, so the last day is
  // still shown and paid before the calendar starts over.
  if (days >= kDays) {
    GameMaster::SetNumberDayComeback(0);
    GameMaster::ResetDailyRewardEarned();
  }
  Invoke("showEffectGetReward", kEffectDelay);
  Invoke("ShowCloseButton", kCloseButtonDelay);
}

void RewardController::ShowItemOrCoins(const Handle<Image>& icon, const Handle<GameObject>& coinVal,
                                       const Handle<GameObject>& coinIcon, int itemId, bool isGun) {
  const bool item = itemId > 0;
  if (Image* image = icon.Get(); image && item) image->sprite = isGun ? GunIconPath(itemId) : CharIconPath(itemId);
  SetShown(icon, item);
  SetShown(coinVal, !item);
  SetShown(coinIcon, !item);
}

// Sets either rewardCoin or one of the item ids, never both; Close relies on that to choose what
// to show. A day outside 1 to 7 pays nothing.
void RewardController::Pay(int days) {
  if (days < 1 || days > kDays) return;
  HomeController* home = HomeController::staticScript();
  // Zero on the plain coin days, and also on an item day whose candidates are all owned; day 3
  // then pays its 250 coins instead.
  const int item = days == 3 ? rewardGunIdReward3 : days == 4 ? rewardCharIdReward4 : days == 6 ? rewardCharIdReward6 : 0;
  if (item == 0) {
    // The day's coins are the player's with the day's mark, together; the panel shows them
    // arrive when it closes.
    rewardCoin = kDayCoins[static_cast<std::size_t>(days - 1)];
    const SignedPrefs::Batch batch;
    GameMaster::AddToListDailyRewardEarned(days, rewardCoin);
    GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), rewardCoin));
    return;
  }
  showButtonCloseType = 1;
  // Records the item's id, which ItemShownOn finds when the panel is filled on a later day.
  GameMaster::AddToListDailyRewardEarned(days, item);
  if (days == 3) {
    // In a scene without a home controller the item goes straight into the profile's shop list.
    rewardGunId = item;
    if (home) home->UnlockNewGun(item, false);
    else GameMaster::AppendItemGunShop(item);
    GameMaster::LogEventAction("Daily_reward_gun_" + std::to_string(item));
  } else {
    rewardCharId = item;
    if (home) home->UnlockNewCharacter(item, false);
    else GameMaster::AppendItemCharShop(item);
    GameMaster::LogEventAction("Daily_reward_outfit_" + std::to_string(days) + "_" + std::to_string(item));
  }
  if (home) home->UpdateUIShop();
}

void RewardController::MarkDay(int day) {
  if (const Handle<Text>* text = At(txtDay, day); text && text->Get()) text->Get()->color = kClaimedDayColour;
  if (const Handle<GameObject>* look = At(RewardDay, day)) SetShown(*look, false);
  if (const Handle<GameObject>* mark = At(check, day)) SetShown(*mark, true);
}

void RewardController::showEffectGetReward() {
  if (AudioSource* source = aud.Get(); source && GameMaster::SettingSoundsOnOff() == 1) source->PlayOneShot("reward");
  MarkDay(dayComeback);
}

// Coins can be doubled, so they bring the advert button and a close button beside it; an item
// brings only the plain close button.
void RewardController::ShowCloseButton() {
  const bool itemPaid = showButtonCloseType != 0;
  SetShown(btnClose, itemPaid);
  SetShown(btnWatchAds, !itemPaid);
  SetShown(btnCloseNoAds, !itemPaid);
}

void RewardController::OnClickClose() { Close(1); }

void RewardController::CloseAfterWatchAds() { Close(2); }

void RewardController::OnClickWatchAdsx2() {
  GameController* level = GameController::Of(engine());
  if (!level) return;
  level->PlaySoundClick();
  level->OnClickWatchAdsInDailyReward();
}

// The factor is 1 for a plain close and 2 after the advert. On day 2, factor 2 makes 200 coins:
// 100 were credited by Pay, 100 are added here, and the animation shows all 200. For an item
// rewardCoin is 0, so nothing is added.
void RewardController::Close(int coinFactor) {
  // In a level the panel can stay up for another 4 s, and a second click in that time would credit
  // again.
  SetShown(btnClose, false);
  SetShown(btnWatchAds, false);
  SetShown(btnCloseNoAds, false);
  GameController* level = GameController::Of(engine());
  if (level) level->ReleasePause(gameObject());
  const int coins = Mathf::SaturatingMultiply(rewardCoin, coinFactor);
  // The day's own coins were credited when the day was paid; a watched advert adds the rest.
  if (coins > rewardCoin) GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), coins - rewardCoin));
  if (isIngame) {
    if (coins > 0 && level) level->AnimateCreditedCoins(coins, kCoinAnimationStyle);
    // The delay leaves time for the coin animation; with no coins to show, the next level loads at
    // once.
    if (coins > 0) Invoke("LoadNextLevel", kNextLevelDelay);
    else LoadNextLevel();
    return;
  }
  gameObject().SetActive(false);
  HomeController* home = HomeController::staticScript();
  // At most one of the three holds a value, so the order of the tests does not matter.
  if (coins > 0) {
    if (level) level->AnimateCreditedCoins(coins, kCoinAnimationStyle);
  } else if (rewardGunId > 0) {
    if (home) home->ShowConfirmEquipGun(rewardGunId);
  } else if (rewardCharId > 0) {
    if (home) home->ShowConfirmEquipOutfit(rewardCharId);
  }
}

void RewardController::LoadNextLevel() {
  // Set before the load, so that the flag is in place when the home scene starts.
  GameMaster::SetIsNextPlay(true);
  engine().LoadScene(kHomeSceneIndex);
}

}  // namespace tarvolo
