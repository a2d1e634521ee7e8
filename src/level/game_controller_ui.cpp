// The level's own UI: the panels of bosses, scoring, requirements and the wanted list are
// templates under assets/Panels/, built under MainCanvas when the scene starts. A reference
// the scene layout has already set is kept, so a layout may hold its own version of a part.
#include <string>
#include <type_traits>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "level/boss_info.h"
#include "level/game_controller.h"

namespace tarvolo {

namespace {

/// Sets an empty reference to the object at `path` below the canvas (or its component T).
template <class T>
void BindPart(Handle<T>& field, const Transform& canvas, const std::string& path) {
  if (field) return;
  Transform* part = canvas.Find(path);
  T* found = nullptr;
  if (part) {
    if constexpr (std::is_same_v<T, GameObject>) found = &part->gameObject();
    else found = part->gameObject().template GetComponent<T>();
  }
  if (!found) {
    spdlog::error("the level UI has no part at MainCanvas/{}", path);
    return;
  }
  field = found;
}

bool HasChildNamed(const Transform& parent, const std::string& name) {
  for (const Transform* child : parent.children()) {
    if (child->gameObject().name() == name) return true;
  }
  return false;
}

std::string LastPart(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

}  // namespace

void GameController::BuildLevelUi() {
  GameObject* canvas = MainCanvas.Get();
  if (!canvas) return;
  Transform& root = canvas->transform();
  for (const std::string& panel : levelPanels) {
    if (HasChildNamed(root, LastPart(panel))) continue;
    if (!engine().Instantiate(panel, &root)) spdlog::error("the level panel {} could not be built", panel);
  }

  BindPart(BossAlert, root, "BossHud/BossAlert");
  BindPart(bossHpBarBg, root, "BossHud/bossHpBarBg");
  BindPart(bossHpBarValue, root, "BossHud/bossHpBarValue");
  BindPart(txtBossName, root, "BossHud/bossHpBarBg/txtBossName");

  BindPart(txtIncreaseScoreEff, root, "ScoreEffects/txtIncreaseScoreEff");
  BindPart(HeadShotEff, root, "ScoreEffects/HeadShotEff");
  BindPart(X2Effect, root, "ScoreEffects/X2Effect");
  BindPart(X3Effect, root, "ScoreEffects/X3Effect");
  BindPart(SplashEff, root, "ScoreEffects/SplashEff");

  BindPart(introHeadShot, root, "Requirements/introHeadShot");
  BindPart(txtIntroHeadShot, root, "Requirements/introHeadShot/txtIntroHeadShot");
  BindPart(requireHeadshotInfo, root, "Requirements/requireHeadshotInfo");
  BindPart(txtRequiredHeadShotTotal, root, "Requirements/requireHeadshotInfo/txtRequiredHeadShotTotal");
  BindPart(requireHeadshotEffect, root, "Requirements/requireHeadshotEffect");
  BindPart(txtRequireHeadshotEffectNumber, root,
           "Requirements/requireHeadshotEffect/txtRequireHeadshotEffectNumber");
  BindPart(introTimeLimit, root, "Requirements/introTimeLimit");
  BindPart(requireTimeCountdownInfo, root, "Requirements/requireTimeCountdownInfo");
  BindPart(txtRequireTimeCountdown, root, "Requirements/requireTimeCountdownInfo/txtRequireTimeCountdown");
  BindPart(timeoutEffect, root, "Requirements/timeoutEffect");

  BindPart(PanelBlackList, root, "WantedList/PanelBlackList");
  BindPart(btnCloseBackList, root, "WantedList/PanelBlackList/Card/btnCloseBackList");
  BindPart(btnClaimRewardBackList, root, "WantedList/PanelBlackList/Card/btnClaimRewardBackList");
  if (blackListBossInfo.empty()) {
    blackListBossInfo.resize(kWantedListCells);
    for (int cell = 0; cell < kWantedListCells; ++cell) {
      BindPart(blackListBossInfo[static_cast<std::size_t>(cell)], root,
               "WantedList/PanelBlackList/Card/Cells/Cell" + std::to_string(cell + 1));
    }
  }
  // The buttons live in a template that cannot name this controller: bound here.
  const Handle<GameController> self(this);
  if (Button* close = btnCloseBackList.Get()) {
    close->AddListener([self] {
      if (GameController* level = self.Get()) level->OnClickCloseBlackList();
    });
  }
  if (Button* claim = btnClaimRewardBackList.Get()) {
    claim->AddListener([self] {
      if (GameController* level = self.Get()) level->OnClickClaimReward();
    });
  }

  // The home layout's coin icon, when the layout does not name it itself.
  if (Transform* icon = rectIconCoin ? nullptr : root.Find("CoinBar/rectIconCoin")) rectIconCoin = &icon->gameObject();
}

GameObject* GameController::CreateOnCanvas(const std::string& path) {
  GameObject* canvas = MainCanvas.Get();
  if (!canvas || path.empty()) return nullptr;
  return engine().Instantiate(path, &canvas->transform());
}

}  // namespace tarvolo
