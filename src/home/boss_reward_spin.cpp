/*
 * Runs the wheel spun for a reward, from choosing the result to paying it and closing the panel.
 * The result is drawn before the wheel moves; BossWheel then only animates towards an angle inside
 * that result's sector, and Update draws it until it stops. After a first spin the reward waits
 * for GetReward or is given up for a Respin, while a second spin pays by itself after a delay. The
 * item ids chosen in OnEnable and the rewardType set at each start decide what is shown, paid and
 * equipped.
 */
#include "home/boss_reward_spin.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/game_object.h"
#include "engine/time.h"
#include "engine/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "home/home_controller.h"
#include "home/item_cells.h"
#include "level/game_controller.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

constexpr float kFourTurns = 1440;
// Angles and speeds are negative throughout, as the wheel turns clockwise.
constexpr float kFullSpeedUntil = -720;
constexpr float kSlowestSpeed = -90;
constexpr float kDegreesPerTick = 20;
constexpr float kSecondsPerTick = 0.15f;

// Shares of 100 for each code, in code order.
constexpr std::array<int, 6> kFirstSpinShares = {40, 25, 10, 5, 15, 5};
constexpr std::array<int, 6> kSecondSpinShares = {20, 20, 20, 10, 20, 10};
// The lowest offset of each sector's landing range (50 values wide).
constexpr std::array<int, 6> kLandingFrom = {5, 35, 95, 155, 215, 275};
// The entries of the gun and outfit codes are paid when there is no item left to give.
constexpr std::array<int, 6> kCoinsOfCode = {25, 50, 100, 100, 75, 100};

// Takes each share off the roll until it falls inside one. With the first spin's shares a roll of
// 70 becomes 30, then 5, which is below 10 and gives code 2. The final return is reached only if
// the shares add up to less than the roll.
int RollShares(Random& random, const std::array<int, 6>& shares) {
  int roll = random.Range(0, 100);
  for (int code = 0; code < static_cast<int>(shares.size()); ++code) {
    if (roll < shares[code]) return code;
    roll -= shares[code];
  }
  return kBossReward25;
}

void ShowIcon(const Handle<Image>& image, const std::string& sprite) {
  if (Image* target = image.Get()) {
    target->sprite = sprite;
    target->gameObject().SetActive(true);
  }
}

void SetAngle(const Handle<RectTransform>& rect, float degrees) {
  if (RectTransform* target = rect.Get()) target->transform().SetLocalEulerAngles({0, 0, degrees});
}

}  // namespace

// 0 means that everything in the list is owned, so 0 cannot serve as an item's id.
int FirstNotOwned(std::span<const int> list, const std::function<bool(int)>& owned) {
  const auto found = std::find_if_not(list.begin(), list.end(), owned);
  return found == list.end() ? 0 : *found;
}

// A count of 1 forces the gun. The roll is made even then, so the generator advances equally in
// both cases.
int ChooseFirstSpinResult(Random& random, int numberLuckySpinCount) {
  const int rolled = RollShares(random, kFirstSpinShares);
  return numberLuckySpinCount == 1 ? kBossRewardGun : rolled;
}

// Up to level 4 the gun is certain, from 5 to 7 the outfit; the shares apply from level 8.
int ChooseSecondSpinResult(Random& random, int userLevel) {
  if (userLevel > 7) return RollShares(random, kSecondSpinShares);
  return userLevel >= 5 ? kBossRewardOutfit : kBossRewardGun;
}

// An offset of 300 for code 5 stops the wheel at -1740. For the 25 coins the offsets 5 to 54
// become 25 to -24 before the four turns are taken off, so -1415 to -1464.
float BossWheelStopAngle(int result, Random& random) {
  const int from = kLandingFrom[std::clamp(result, 0, 5)];
  const float offset = static_cast<float>(random.Range(from, from + 50));
  // The 25-coin sector sits at 0, so its landing range straddles the turn.
  return (result == kBossReward25 ? 30 - offset : -offset) - kFourTurns;
}

int BossRewardCoins(int result, bool hasItem) {
  if ((result == kBossRewardOutfit || result == kBossRewardGun) && hasItem) return 0;
  return kCoinsOfCode[std::clamp(result, 0, 5)];
}

// 25 coins wait 2.5 seconds, 50 and 75 wait 3, and 100 wait 3.5.
float BossRewardCloseDelay(int rewardCoin) {
  if (rewardCoin <= 30) return 2.5f;
  return rewardCoin <= 75 ? 3 : 3.5f;
}

// For a stop at -1440, a is 337.5 and the wheel arrives still turning at about 180 degrees a
// second. For -1740 it is 262.5: the wheel is down to 90 near -1692 and covers the last 48 degrees
// at that speed.
void BossWheel::Start(float stopAngle) {
  totalRound = stopAngle;
  // Two turns at full speed, then a steady slowdown that ends near the stop angle.
  a = (stopAngle + 2790) / 4;
  rotateZ = 0;
  speed = -720;
  isSpining = true;
}

BossWheel::Step BossWheel::Advance(float dt) {
  Step step;
  if (!isSpining) return step;
  // Speeds are negative, so min keeps the faster one. The wheel therefore never drops below 90
  // degrees a second and cannot stall short of its target.
  if (speed < kSlowestSpeed && rotateZ < kFullSpeedUntil) speed = std::min(speed + a * dt, kSlowestSpeed);
  rotateZ += speed * dt;
  timeToPlaySound += dt;
  // Both conditions space the ticks: at 720 degrees a second the 0.15 seconds are the limit, at 90
  // the 20 degrees are, which take about 0.22 seconds.
  stepToPlaySound -= speed * dt;
  if (stepToPlaySound >= kDegreesPerTick && timeToPlaySound > kSecondsPerTick) {
    step.tick = true;
    stepToPlaySound = 0;
    timeToPlaySound = 0;
  }
  if (rotateZ <= totalRound) {
    isSpining = false;
    // A long frame can overshoot, so the angle is set back to the exact stop.
    rotateZ = totalRound;
    step.stopped = true;
  }
  return step;
}

// ---------------------------------------------------------------------------------------

const MethodTable& BossRewardSpin::Methods() {
  // Invoke finds GetReward, ShowBtnClose and HandleAfterClose by these strings, so a renamed entry
  // needs its Invoke calls changed too.
  static const MethodTable table = MethodTable()
                                       .Add("OnClickStartSpin", &BossRewardSpin::OnClickStartSpin)
                                       .Add("OnClickGetReward", &BossRewardSpin::OnClickGetReward)
                                       .Add("OnClickWatchAds", &BossRewardSpin::OnClickWatchAds)
                                       .Add("Respin", &BossRewardSpin::Respin)
                                       .Add("OnClickCloseSpin", &BossRewardSpin::OnClickCloseSpin)
                                       .Add("OnClickWatchAdsx2", &BossRewardSpin::OnClickWatchAdsx2)
                                       .Add("CloseAfterWatchAds", &BossRewardSpin::CloseAfterWatchAds)
                                       .Add("OnClickCloseNoEquip", &BossRewardSpin::OnClickCloseNoEquip)
                                       .Add("OnClickCloseEquipItem", &BossRewardSpin::OnClickCloseEquipItem)
                                       .Add("GetReward", &BossRewardSpin::GetReward)
                                       .Add("ShowBtnClose", &BossRewardSpin::ShowBtnClose)
                                       .Add("HandleAfterClose", &BossRewardSpin::HandleAfterClose);
  return table;
}

void BossRewardSpin::OnEnable() {
  roundSpin = 0;
  ChooseSectorItems();
}

// Each item sector shows the first item not yet owned, or its replacement object when none is
// left. The ids stay fixed until the next enable, even after the item has been granted.
void BossRewardSpin::ChooseSectorItems() {
  rewardGunId = FirstNotOwned(kBossRewardGuns, [](int id) { return GameMaster::CheckGunHave(id); });
  rewardCharId = FirstNotOwned(kBossRewardOutfits, [](int id) { return GameMaster::CheckCharHave(id); });
  if (rewardGunId != 0) ShowIcon(imgGunIcon, GunIconPath(rewardGunId));
  else SetShown(imgGunIcon, false);
  SetShown(reward5, rewardGunId == 0);
  if (rewardCharId != 0) ShowIcon(imgCharIcon, CharIconPath(rewardCharId));
  else SetShown(imgCharIcon, false);
  SetShown(reward6, rewardCharId == 0);
}

void BossRewardSpin::OnClickStartSpin() {
  GameController::CallPlaySoundClick();
  SetShown(btnStartSpin, false);
  int result = 0;
  if (roundSpin == 0) {
    result = ChooseFirstSpinResult(random(), GameMaster::NumberLuckySpinCount());
  } else {
    GameMaster::LogEventAction("Spin_in_second");
    result = ChooseSecondSpinResult(random(), GameMaster::UserLevel());
  }
  // Raised after the result is chosen, and on second spins too, so the first spin that sees a
  // count of 1 is one that follows exactly one earlier start.
  GameMaster::SetNumberLuckySpinCount(Mathf::SaturatingAdd(GameMaster::NumberLuckySpinCount(), 1));
  // Resumed by CloseWithCoins or CloseWithItem, whichever ends the spin.
  GameMaster::PauseBackgroundSound();
  rewardInFirst = result;
  SpinWithTarget(result);
}

void BossRewardSpin::SpinWithTarget(int result) {
  rewardType = result;
  wheel.Start(BossWheelStopAngle(result, random()));
  SetAngle(rectSpiner, 0);
}

void BossRewardSpin::Update() {
  if (!wheel.isSpining) return;
  const BossWheel::Step step = wheel.Advance(time().deltaTime);
  if (step.tick && GameMaster::SettingSoundsOnOff() == 1) {
    if (AudioSource* source = audi.Get()) source->Play();
  }
  if (step.stopped) FinishSpin();
  // Placed after the stop as well: the next Update returns early, so this is the only chance to
  // draw the final angle.
  PlaceWheel();
}

void BossRewardSpin::PlaceWheel() {
  // The sine takes radians, so the arrow swings up to 5 degrees either way about once every 57
  // degrees of the wheel.
  SetAngle(rectArrow, -5 * std::sin(wheel.rotateZ / 9));
  SetAngle(rectSpiner, wheel.rotateZ);
}

void BossRewardSpin::FinishSpin() {
  if (GameController* level = GameController::staticScript()) level->PlaySoundHitCoin();
  const bool firstSpin = roundSpin == 0;
  SetShown(btnClose1, firstSpin);
  SetShown(btnWatchAds, firstSpin);
  if (!firstSpin) Invoke("GetReward", kPayAfterSecondSpin);
}

void BossRewardSpin::OnClickWatchAds() {
  GameController::CallPlaySoundClick();
  if (GameController* level = GameController::staticScript()) level->OnClickWatchAdsInSpin();
}

// The first result is not paid: the next start overwrites rewardType. Setting roundSpin to 1
// selects the second spin's odds and its automatic payment.
void BossRewardSpin::Respin() {
  SetShown(btnWatchAds, false);
  SetShown(btnClose1, false);
  wheel.rotateZ = 0;
  roundSpin = 1;
  SetAngle(rectSpiner, 0);
  SetShown(btnStartSpin, true);
}

void BossRewardSpin::OnClickGetReward() {
  GameController::CallPlaySoundClick();
  GetReward();
}

// Still true after GetReward has granted the item, since the ids are not chosen again;
// ShowBtnClose relies on this to pick the item buttons.
bool BossRewardSpin::PaysItem() const {
  return (rewardType == kBossRewardOutfit && rewardCharId != 0) || (rewardType == kBossRewardGun && rewardGunId != 0);
}

void BossRewardSpin::GetReward() {
  GameController::CallPlaySoundClick();
  SetShown(SpinerPanel, false);
  SetShown(RewardItemPanel, true);
  // An item code with nothing left to give also comes here, hence the false: it pays that code's
  // coins.
  if (!PaysItem()) {
    // The coins are the player's when the wheel shows them; closing shows them arrive.
    rewardCoin = BossRewardCoins(rewardType, false);
    GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), rewardCoin));
    SetShown(RewardCoinIcon, true);
    SetShown(RewardCoinValue, true);
    SetText(RewardCoinValue, std::to_string(rewardCoin));
  } else if (rewardType == kBossRewardOutfit) {
    GameMaster::AppendItemCharShop(rewardCharId);
    ShowIcon(imgRewardCharIcon, CharIconPath(rewardCharId));
    GameMaster::LogEventAction("Spin_reward_outfit_" + std::to_string(rewardCharId));
  } else {
    GameMaster::AppendItemGunShop(rewardGunId);
    ShowIcon(imgRewardGunIcon, GunIconPath(rewardGunId));
    GameMaster::LogEventAction("Spin_reward_gun_" + std::to_string(rewardGunId));
  }
  if (GameController* level = GameController::staticScript()) level->PlaySoundFinishWatchAds();
  Invoke("ShowBtnClose", kShowCloseAfter);
}

void BossRewardSpin::ShowBtnClose() {
  SetShown(btnClose, false);
  const bool item = PaysItem();
  SetShown(btnCloseItem, item);
  SetShown(btnEquipItem, item);
  SetShown(btnCloseNoAds, !item);
  SetShown(btnWatchAdsX2, !item);
}

void BossRewardSpin::OnClickCloseSpin() {
  GameController::CallPlaySoundClick();
  CloseWithCoins(rewardCoin);
}

void BossRewardSpin::OnClickWatchAdsx2() {
  if (GameController* level = GameController::staticScript()) level->OnClickWatchAdsInBossReward();
}

void BossRewardSpin::CloseAfterWatchAds() { CloseWithCoins(Mathf::SaturatingMultiply(2, rewardCoin)); }

// With coins equal to rewardCoin nothing more is credited, as GetReward has already paid. After an
// advert a reward of 75 arrives as 150 and only the missing 75 are added.
void BossRewardSpin::CloseWithCoins(int coins) {
  SetShown(btnClose, false);
  SetShown(btnCloseNoAds, false);
  SetShown(btnWatchAdsX2, false);
  // A watched advert adds what it doubles.
  if (coins > rewardCoin) GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), coins - rewardCoin));
  if (GameController* level = GameController::staticScript()) level->AnimateCreditedCoins(coins, 3);
  SetShown(RewardCoinIcon, false);
  SetShown(RewardCoinValue, false);
  GameMaster::UnpauseBackgroundSound();
  // The delay follows the undoubled reward, even after an advert.
  Invoke("HandleAfterClose", BossRewardCloseDelay(rewardCoin));
}

void BossRewardSpin::HandleAfterClose() {
  if (GameController* level = GameController::staticScript()) level->OnClickCloseBossReward();
  gameObject().SetActive(false);
}

void BossRewardSpin::OnClickCloseNoEquip() { CloseWithItem(); }

// Without a home controller the item is not equipped, but it stays owned and the panel closes as
// usual.
void BossRewardSpin::OnClickCloseEquipItem() {
  if (HomeController* home = HomeController::staticScript()) {
    if (rewardType == kBossRewardGun) home->EquipNewGun(rewardGunId);
    else if (rewardType == kBossRewardOutfit) home->EquipNewChar(rewardCharId);
  }
  CloseWithItem();
}

void BossRewardSpin::CloseWithItem() {
  SetShown(btnCloseItem, false);
  SetShown(btnEquipItem, false);
  GameController::CallPlaySoundClick();
  GameMaster::UnpauseBackgroundSound();
  // Called directly, as there are no coins in flight to wait for.
  HandleAfterClose();
}

}  // namespace tarvolo
