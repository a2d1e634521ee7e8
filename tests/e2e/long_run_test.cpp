// Forty levels in a row played by the autoplay bot on the real assets, through every panel
// that opens on the way: the wanted lists and their boss wheels, the first daily reward
// inside level 4, the free slot spins at 8, 14, 21, 28 and 35 (at 21 over the preview of the
// next bosses) and the previews themselves.
#include <gtest/gtest.h>

#include <set>

#include "e2e/played_level.h"
#include "level/game_controller.h"
#include "profile/game_master.h"
#include "profile/profile_data.h"
#include "profile/signed_prefs.h"

namespace tarvolo::testing {
namespace {

bool Shows(const GameObject* panel) { return panel && panel->activeInHierarchy(); }

const GameObject* UnderCanvas(const GameController& level, std::string_view path) {
  const GameObject* canvas = level.MainCanvas.Get();
  const Transform* found = canvas ? canvas->transform().Find(path) : nullptr;
  return found ? &found->gameObject() : nullptr;
}

/// The levels at which each panel was seen open.
struct PanelsSeen {
  std::set<int> wheel, dailyReward, slot, preview, slotWithPreview;

  void Look(const Engine& engine) {
    const GameController* level = GameController::Of(engine);
    if (!level) return;
    const int at = GameMaster::UserLevel();
    const bool slotOpen = Shows(UnderCanvas(*level, "PanelSlotMachine"));
    const bool previewOpen = Shows(level->PanelNextWanted.Get());
    if (Shows(level->panelBossReward.Get())) wheel.insert(at);
    if (Shows(level->PanelDailyReward.Get())) dailyReward.insert(at);
    if (slotOpen) slot.insert(at);
    if (previewOpen) preview.insert(at);
    if (slotOpen && previewOpen) slotWithPreview.insert(at);
  }
};

TEST(LongRun, TheBotPlaysFortyLevelsInARowThroughEveryPanel) {
  constexpr int kLevels = 40;
  constexpr int kStrongGun = 24;
  PlayedLevel game(1, 2);
  {
    // The starting revolver cannot clear level 20 in its time limit, and a gun of many
    // bullets, or one that kills with every hit, leaves too few head shots for level 40; the
    // run is about the panels, so the character carries a one-bullet gun for sale between.
    const SignedPrefs::Installation prefs(game.engine());
    prefs.SetInt(profile_keys::kCurrGunId.key, kStrongGun);
    prefs.SetString(profile_keys::kListUserItemGunShop.key, "9:1," + std::to_string(kStrongGun) + ":2");
  }
  PanelsSeen seen;
  for (long frame = 0; frame < kLevels * kLevelFrameCap && GameMaster::UserLevel() <= kLevels; ++frame) {
    game.Step();
    seen.Look(game.engine());
  }
  ASSERT_EQ(GameMaster::UserLevel(), kLevels + 1) << "lost " << game.counts().levelsLost;
  // A head-shot level lost now and then is played again, through the game-over panel.
  EXPECT_EQ(game.counts().levelsCleared, kLevels);
  EXPECT_EQ(seen.slot, (std::set<int>{8, 14, 21, 28, 35}));
  EXPECT_EQ(seen.slotWithPreview, std::set<int>{21}) << "level 21 opens on both";
  EXPECT_TRUE(seen.dailyReward.contains(4));
  EXPECT_GE(seen.wheel.size(), 8u) << "a wanted list completes every few levels";
  EXPECT_GE(seen.preview.size(), seen.wheel.size());
  EXPECT_EQ(GameMaster::NumberLuckySpinCount(), static_cast<int>(seen.wheel.size()));
}

}  // namespace
}  // namespace tarvolo::testing
