/*
 * Fills one boss cell from the values passed in, skipping each widget whose handle is empty.
 */
#include "level/boss_info.h"

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/level_tables.h"

namespace tarvolo {

const MethodTable& BossInfo::Methods() {
  static const MethodTable table;
  return table;
}

void BossInfo::FillInfo(int bossId, std::string bossName, bool isUnlock) {
  if (Text* name = txtBossName.Get()) name->text = std::move(bossName);
  // Both objects are set on every call, so a cell can be refilled with the opposite state.
  if (GameObject* unlocked = Unlock.Get()) unlocked->SetActive(isUnlock);
  if (GameObject* locked = Lock.Get()) locked->SetActive(!isUnlock);
  // Black in both states; only the opacity differs, 70 unlocked and 157 locked.
  if (Image* background = GetComponent<Image>()) {
    background->color = Color::FromBytes(0, 0, 0, isUnlock ? kUnlockedBackgroundAlpha : kLockedBackgroundAlpha);
  }
  if (Image* icon = imgBossIcon.Get()) icon->sprite = "BossIcons/Boss_Icon_" + ThreeDigits(bossId);
}

}  // namespace tarvolo
