// ComebackReward greets a player who comes back once the day-1, day-4 or day-7 reminder has
// come due: 50 coins on the first day, then the first unowned gun, then the first unowned
// outfit (50 coins when all of a list are owned). Each is given at most once and a later one
// blocks the earlier ones.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class GameObject;
class Image;
class Text;

class ComebackReward : public Component {
  TARVOLO_COMPONENT(ComebackReward)

 public:
  static constexpr int kRewardCoins = 50;
  static constexpr int kCoinAnimationStyle = 3;
  static constexpr int kTypeCoins = 1;
  static constexpr int kTypeGun = 2;
  static constexpr int kTypeOutfit = 3;

  /// The reward type due now for these profile values (0 none), and the reminder it uses up.
  struct Due {
    int type = 0;
    int rewardId = 0;
    const char* reminderKey = nullptr;
  };
  static Due RewardDue(std::int64_t now, std::int64_t startTimePlayGame, int comebackRewardId);

  bool wantsUpdates() const override { return false; }

  /// Opens the panel when a comeback reward is due; the caller reads whether it is shown.
  void CheckToShowComebackReward();
  void InitReward(int type);
  void OnClickClose();

  std::vector<int> listGunReward = {25, 23, 2, 16, 20, 18, 7};
  std::vector<int> listCharReward = {7, 8, 9, 10, 103};

  Handle<GameObject> coinReward;
  Handle<GameObject> gunReward;
  Handle<GameObject> charReward;
  Handle<Image> imgGunIcon;
  Handle<Text> gunName;
  Handle<Image> imgCharIcon;

  int rewwardType = 0;
  int rewardGunId = 0;
  int rewardCharId = 0;

 private:
  void ShowLook(int type);
};

}  // namespace tarvolo
