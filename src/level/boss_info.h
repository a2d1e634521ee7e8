// One cell of the wanted-list panel: a boss's icon and name, and whether it is beaten
// (unlocked) or still to come (locked). The cell's own image is its background.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace tarvolo {

class Image;
class Text;

class BossInfo : public Component {
  TARVOLO_COMPONENT(BossInfo)

 public:
  static constexpr int kUnlockedBackgroundAlpha = 70;
  static constexpr int kLockedBackgroundAlpha = 157;

  Handle<GameObject> Lock;
  Handle<GameObject> Unlock;
  Handle<Image> imgBossIcon;
  Handle<Text> txtBossName;

  bool wantsUpdates() const override { return false; }

  void FillInfo(int bossId, std::string bossName, bool isUnlock);
};

}  // namespace tarvolo
