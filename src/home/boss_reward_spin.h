// The boss reward wheel: six sectors paying 25, 50, 75 or 100 coins, an unowned gun or an
// unowned outfit. One spin, a second one bought with an advert (its result replaces the
// first), and an advert that doubles a coin prize. Closing hands control back to the level
// controller (OnClickCloseBossReward). The rules that decide are free functions so that they
// can be checked without a scene.
#pragma once

#include <array>
#include <functional>
#include <span>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/random.h"

namespace tarvolo {

class AudioSource;
class GameObject;
class Image;
class RectTransform;
class Text;

enum BossRewardCode {
  kBossReward25 = 0,
  kBossReward50 = 1,
  kBossReward100 = 2,
  kBossRewardOutfit = 3,
  kBossReward75 = 4,
  kBossRewardGun = 5,
};

inline constexpr std::array<int, 9> kBossRewardGuns = {9, 13, 25, 23, 2, 16, 20, 18, 7};
inline constexpr std::array<int, 15> kBossRewardOutfits = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 103, 12, 104, 105, 106};

/// The first item of the list not owned, 0 when all are.
int FirstNotOwned(std::span<const int> list, const std::function<bool(int)>& owned);
/// The first spin's result; the profile's second spin on this wheel always lands on the gun.
int ChooseFirstSpinResult(Random& random, int numberLuckySpinCount);
/// The advert spin's result: fixed below level 8, from its own table above.
int ChooseSecondSpinResult(Random& random, int userLevel);
/// Where the wheel stops for a result: four turns and at most 25 degrees from the sector centre.
float BossWheelStopAngle(int result, Random& random);
/// Coins a result pays; an item sector without its item pays 100.
int BossRewardCoins(int result, bool hasItem);
/// Seconds from closing a coin prize to handing back to the level.
float BossRewardCloseDelay(int rewardCoin);

struct BossWheel {
  float rotateZ = 0;
  float speed = -720;
  float a = 0;
  float totalRound = 0;
  bool isSpining = false;
  float stepToPlaySound = 0;
  float timeToPlaySound = 0;

  void Start(float stopAngle);
  struct Step {
    bool tick = false;
    bool stopped = false;
  };
  /// One frame of wheel motion.
  Step Advance(float dt);
};

class BossRewardSpin : public Component {
  TARVOLO_COMPONENT(BossRewardSpin)

 public:
  static constexpr float kPayAfterSecondSpin = 1.5f;
  static constexpr float kShowCloseAfter = 1.5f;

  void OnEnable() override;
  void Update() override;

  void OnClickStartSpin();
  void OnClickGetReward();
  void OnClickWatchAds();
  void Respin();
  void OnClickCloseSpin();
  void OnClickWatchAdsx2();
  void CloseAfterWatchAds();
  void OnClickCloseNoEquip();
  void OnClickCloseEquipItem();
  void GetReward();
  void ShowBtnClose();
  void HandleAfterClose();

  int rewardType = -1;
  int rewardInFirst = -1;
  int roundSpin = 0;
  int rewardCoin = 0;
  int rewardGunId = 0;
  int rewardCharId = 0;
  BossWheel wheel;

  Handle<RectTransform> rectSpiner;
  Handle<RectTransform> rectArrow;
  Handle<Image> imgGunIcon;
  Handle<GameObject> reward5;
  Handle<Image> imgCharIcon;
  Handle<GameObject> reward6;
  Handle<GameObject> SpinerPanel;
  Handle<GameObject> RewardItemPanel;
  Handle<GameObject> RewardCoinIcon;
  Handle<Text> RewardCoinValue;
  Handle<Image> imgRewardGunIcon;
  Handle<Image> imgRewardCharIcon;
  Handle<GameObject> btnStartSpin;
  Handle<GameObject> btnClose1;
  Handle<GameObject> btnWatchAds;
  Handle<GameObject> btnClose;
  Handle<GameObject> btnCloseNoAds;
  Handle<GameObject> btnWatchAdsX2;
  Handle<GameObject> btnCloseItem;
  Handle<GameObject> btnEquipItem;
  Handle<AudioSource> audi;

 private:
  void ChooseSectorItems();
  void SpinWithTarget(int result);
  void PlaceWheel();
  void FinishSpin();
  bool PaysItem() const;
  void CloseWithCoins(int coins);
  void CloseWithItem();
};

}  // namespace tarvolo
