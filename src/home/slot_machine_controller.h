// The lucky slot: three reels that pay a loss, 150 coins, 225 coins or an item from a fixed
// queue. The outcome is fixed when the panel is prepared; the reels are then driven to stop
// on a line that shows it. The rules that decide (outcome, overrides, prize, stop distances,
// reel motion) are free functions so that they can be checked without a scene.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/random.h"

namespace tarvolo {

class AudioSource;
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;

inline constexpr int kSlotSpinCoins = 50;
inline constexpr int kSlotSmallPrize = 150;
inline constexpr int kSlotLargePrize = 225;
/// A free spin is offered again this long after the last one (stored, not yet enforced).
inline constexpr std::int64_t kSlotFreeSpinWaitSeconds = 12600;

enum SlotWin { kSlotLoss = 0, kSlotSmallCoins = 1, kSlotLargeCoins = 2, kSlotItem = 3 };

/// Gun ids, 0 for an outfit from kSlotCharRewards.
inline constexpr std::array<int, 15> kSlotRewardQueue = {49, 0, 50, 51, 52, 53, 54, 55, 0, 56, 57, 58, 0, 59, 60};
inline constexpr std::array<int, 5> kSlotCharRewards = {7, 8, 9, 10, 103};

/// One roll of the outcome table: 75 losses, 10 small, 10 large, 3 items, and 2 values that
/// keep the previous outcome. The table is dealt anew at every roll.
int RollSlotOutcome(Random& random, int previousWin);
/// The very first spin always pays the small prize; the sixth pays an item if none was paid yet.
int ApplySlotOverrides(int win, int numberSlotSpin, int lastSlotReward);

struct SlotPrize {
  int win = kSlotLoss;
  int gunId = 0;
  int charId = 0;
};
/// The item the queue offers now; an exhausted queue or wardrobe turns an item win into the
/// large coin prize.
SlotPrize ChooseSlotPrize(int win, int lastSlotReward, const std::function<bool(int)>& charOwned);

struct SlotStartButtons {
  bool free = false;
  bool coin = false;
  bool coinClickable = false;
  bool ads = true;
};
/// type 2 is a free spin; the first spin of a profile is offered free too.
SlotStartButtons ChooseSlotStartButtons(int type, int numberSlotSpin, int userCoin);

/// Stop distance of each reel for the outcome; a loss draws a non-matching line.
std::array<float, 3> SlotStopDistances(int win, Random& random);

struct SlotReel {
  float y = 0;         ///< strip offset
  float travelled = 0;
  float stopAt = 0;
  float speed = 0;
};
/// One frame of reel motion; true on the frame the reels come to rest (they move no more).
bool StepSlotReels(std::array<SlotReel, 3>& reels, float dt);
/// Where a reel's first strip goes for its offset (it wraps to stay on the window).
float SlotFirstStripY(int reelIndex, float y);

class SlotMachineController : public Component {
  TARVOLO_COMPONENT(SlotMachineController)

 public:
  static constexpr float kReelSpeed = 1500;
  static constexpr float kSwingSeconds = 2.3f;

  void Update() override;
  void LateUpdate() override;

  void InitStatus(int type);
  void OnClickUseFreeCoin();
  void OnClickUseCoin();
  void OnClickWatchAds();
  void OnClickStart();
  void OnClickQuit();
  void OnClickClose(bool equip);
  void OnClickCloseWhenFall();
  void ShowWinPanel();
  void ResetSlot();

  int win = kSlotLoss;
  int rewardGunId = 0;
  int rewardCharId = 0;
  bool isSpin = false;
  std::array<SlotReel, 3> reels;

  /// Each reel's two stacked strips (Slot1_1, Slot2_1, Slot3_1 and Slot1_2, Slot2_2, Slot3_2).
  std::vector<Handle<RectTransform>> firstStrips;
  std::vector<Handle<RectTransform>> secondStrips;
  std::vector<Handle<Image>> ListGun;
  std::vector<Handle<Image>> ListChar;
  std::vector<Handle<GameObject>> listCoin10;
  std::vector<Handle<GameObject>> listCoin15;
  std::array<Handle<GameObject>, 3> winningSymbols;
  Handle<GameObject> PanelWinReward;
  Handle<Image> winGunIcon;
  Handle<Text> winGunName;
  Handle<Image> winCharIcon;
  Handle<GameObject> win30Coin;
  Handle<GameObject> win45Coin;
  Handle<Button> btnStartFree;
  Handle<Button> btnStartCoin;
  Handle<Button> btnStartAds;
  Handle<Button> btnCancel;
  Handle<Button> btnClose;
  Handle<Button> btnCloseCoin;
  Handle<Button> btnCloseItem;
  Handle<Button> btnEquipItem;
  Handle<AudioSource> aud;

 private:
  void ShowStartButtons(int type);
  void PlaceReelsAtRest();
  void ShowPrizeSymbols();
  void FillWinPanel();
  void ChooseWinningSymbols();
  void FinishSpin();
  /// Gives the player what the stopped reels won: coins, or the item and its count.
  void CreditPrize();
  int PrizeCoins() const;
  void PlaceStrips();
  void ClosePanel();
  void Swing(float dt);

  float swingAngle_ = 0;
  float swingDirection_ = 1;
  float swingLeft_ = 0;
};

}  // namespace tarvolo
