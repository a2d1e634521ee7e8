/*
 * Decides whether a returning player is owed a gift, shows it in the matching look and pays it
 * when the panel closes. CheckToShowComebackReward reads the clock and the profile, lets RewardDue
 * pick one reward, marks it as given and then opens the panel. InitReward settles which item it is
 * and keeps that in rewwardType, rewardGunId and rewardCharId. OnClickClose pays from those three
 * fields, so InitReward has to run first.
 */
#include "home/comeback_reward.h"

#include <charconv>
#include <string>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "home/home_controller.h"
#include "home/item_cells.h"
#include "home/reward_controller.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"

namespace tarvolo {

namespace {

constexpr std::int64_t kDaySeconds = 86400;
/// The day-1 reminder counts only when it holds a real fire time.
constexpr std::int64_t kFirstDayReminderMin = 1001;

/// A stored reminder time; missing or malformed reads as 0.
std::int64_t ReminderTime(const char* key) {
  const std::string text = SignedPrefs::GetString(key, "0");
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number must fill the whole text: "12x" parses as 12 but stops before the end, so it reads
  // as 0, and so does an empty string.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

}  // namespace

const MethodTable& ComebackReward::Methods() {
  static const MethodTable table =
      MethodTable()
          .Add("CheckToShowComebackReward", &ComebackReward::CheckToShowComebackReward)
          .Add("InitReward", &ComebackReward::InitReward)
          .Add("OnClickClose", &ComebackReward::OnClickClose);
  return table;
}

ComebackReward::Due ComebackReward::RewardDue(std::int64_t now, std::int64_t startTimePlayGame, int comebackRewardId) {
  // The stored id is the day number of the last reward given: 0, 1, 4 or 7. After 7 nothing is
  // left to give.
  if (comebackRewardId > 6) return {};
  const std::int64_t day0 = GameMaster::DayStampOf(startTimePlayGame);
  auto due = [now](const char* key, std::int64_t min) {
    // A used reminder holds "0", which is below both minimums, so it cannot come due again.
    const std::int64_t at = ReminderTime(key);
    return at >= min && at < now;
  };
  if (comebackRewardId == 0 && now < day0 + kDaySeconds && due("push_1_day", kFirstDayReminderMin)) {
    return {kTypeCoins, 1, "push_1_day"};
  }
  // With day0 at 0 this opens after second 259200. Ids 0 and 1 pass and 4 does not, so the gun
  // comes once. If the day-7 reminder is due as well, the gun goes first and a later check can
  // still give the outfit, since 4 <= 6.
  if (now > day0 + 3 * kDaySeconds && comebackRewardId <= 3 && due("push_4_day", 1)) return {kTypeGun, 4, "push_4_day"};
  if (now > day0 + 6 * kDaySeconds && comebackRewardId <= 6 && due("push_7_day", 1)) return {kTypeOutfit, 7, "push_7_day"};
  return {};
}

void ComebackReward::CheckToShowComebackReward() {
  const Due due = RewardDue(GameMaster::CurrentTimeSeconds(), GameMaster::StartTimePlayGame(), GameMaster::ComebackRewardId());
  if (due.type == 0) return;
  // Saved before the panel opens, so a second check cannot offer the same reward again.
  GameMaster::SetComebackRewardId(due.rewardId);
  SignedPrefs::SetString(due.reminderKey, "0");
  InitReward(due.type);
  gameObject().SetActive(true);
}

void ComebackReward::InitReward(int type) {
  rewwardType = type;
  // Cleared so that an item left from an earlier call is not paid. When the list is used up, the
  // type stays gun or outfit while the id stays at 0 or less, and OnClickClose reads that pair as
  // coins.
  rewardGunId = rewardCharId = 0;
  if (type == kTypeGun) {
    rewardGunId = RewardController::FirstUnownedGun(listGunReward);
    if (rewardGunId > 0) {
      SetText(gunName, GameMaster::GetGunItemInfo(rewardGunId).name);
      if (Image* icon = imgGunIcon.Get()) icon->sprite = GunIconPath(rewardGunId);
      SetShown(imgGunIcon, true);
    }
    ShowLook(rewardGunId > 0 ? kTypeGun : kTypeCoins);
  } else if (type == kTypeOutfit) {
    rewardCharId = RewardController::FirstUnownedChar(listCharReward);
    if (Image* icon = imgCharIcon.Get(); icon && rewardCharId > 0) icon->sprite = CharIconPath(rewardCharId);
    ShowLook(rewardCharId > 0 ? kTypeOutfit : kTypeCoins);
  } else {
    ShowLook(kTypeCoins);
  }
}

void ComebackReward::ShowLook(int type) {
  SetShown(coinReward, type == kTypeCoins);
  SetShown(gunReward, type == kTypeGun);
  SetShown(charReward, type == kTypeOutfit);
}

void ComebackReward::OnClickClose() {
  GameController* level = GameController::Of(engine());
  HomeController* home = HomeController::staticScript();
  if (level) {
    level->ReleasePause(gameObject());
    level->PlaySoundClick();
  }
  // An item needs its type, a positive id and a home screen; a gun reward with id 0 falls through
  // to the 50 coins.
  if (rewwardType == kTypeOutfit && rewardCharId > 0 && home) {
    home->UnlockNewCharacter(rewardCharId, false);
    home->UpdateUIShop();
    home->ShowConfirmEquipOutfit(rewardCharId);
  } else if (rewwardType == kTypeGun && rewardGunId > 0 && home) {
    home->UnlockNewGun(rewardGunId, false);
    home->UpdateUIShop();
    home->ShowConfirmEquipGun(rewardGunId);
  } else if (level) {
    level->ShowCoinMoveAnimtion(kRewardCoins, kCoinAnimationStyle);
  }
  gameObject().SetActive(false);
}

}  // namespace tarvolo
