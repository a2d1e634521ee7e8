// Rewarded adverts: what each place pays when its video closes, and the desktop's overlay
// video that grants its reward only when watched to the end.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/button.h"
#include "profile/game_master.h"
#include "profile/profile_fixture.h"
#include "services/advert_overlay.h"
#include "services/reward_dispatch.h"
#include "services/service_set.h"

namespace tarvolo {
namespace {

constexpr float kFrame = 1.0f / 60;

struct PayoutCase {
  int mode;
  bool granted;
  RewardPayout payout;
};

class PayoutWhenClosedTest : public ::testing::TestWithParam<PayoutCase> {};

TEST_P(PayoutWhenClosedTest, PaysThePlaceOnlyWhenTheRewardWasGranted) {
  const PayoutCase& paid = GetParam();
  EXPECT_EQ(PayoutWhenClosed(paid.mode, paid.granted), paid.payout);
}

// The three coin places pay 50 each and differ in the number after it, 1, 2 or 3; mode 6 sets the
// last flag as well. Closing without a grant pays nothing in modes 2 and 9, whereas mode 0 answers
// with the game over. Modes 10 and -1 pay nothing even when granted.
INSTANTIATE_TEST_SUITE_P(
    Modes, PayoutWhenClosedTest,
    ::testing::Values(PayoutCase{0, true, {RewardAction::ContinueLevel}},
                      PayoutCase{0, false, {RewardAction::ShowGameOver}},  // an unfinished continue ends the level
                      PayoutCase{1, true, {RewardAction::Coins, 50, 1}}, PayoutCase{2, true, {RewardAction::Coins, 50, 2}},
                      PayoutCase{2, false, {}}, PayoutCase{3, true, {RewardAction::GunAdvertStep}},
                      PayoutCase{4, true, {RewardAction::OutfitAdvertStep}},
                      PayoutCase{5, true, {RewardAction::RespinBossWheel}},
                      PayoutCase{6, true, {RewardAction::Coins, 50, 3, true}}, PayoutCase{7, true, {RewardAction::SlotSpin}},
                      PayoutCase{8, true, {RewardAction::DoubleDailyReward}},
                      PayoutCase{9, true, {RewardAction::DoubleBossReward}}, PayoutCase{9, false, {}},
                      PayoutCase{10, true, {}}, PayoutCase{-1, true, {}}));

TEST(RequestEvents, NameThePlaceAndForTheContinueTheLevel) {
  EXPECT_EQ(RequestEvents(0, 7), (std::vector<std::string>{"Continus_by_ads", "Continus_by_ads_lv_7"}));
  EXPECT_EQ(RequestEvents(6, 7), (std::vector<std::string>{"Coin_by_ads_in_buy_item"}));
  EXPECT_EQ(RequestEvents(9, 7), (std::vector<std::string>{"Coin_by_ads_in_boss_reward"}));
  // Mode 3 has a payout but no event name, so an empty list does not mean an unknown place.
  EXPECT_TRUE(RequestEvents(3, 7).empty());
  EXPECT_TRUE(RequestEvents(12, 7).empty());
}

// A game with the desktop's overlay adverts, whose callbacks reach GameMaster's handlers; the
// handlers pay as the level controller will, through the mode table.
class AdvertOverlayTest : public testing::ProfileTest {
 protected:
  void StartWithAdverts(bool videoReady) {
    auto ads = std::make_unique<OverlayRewardedAds>(engine, videoReady, kAdvertVideoSeconds);
    // The service set takes ownership in the next statement; this plain pointer is valid as long
    // as the set keeps the service.
    ads_ = ads.get();
    ServicesOf(engine).rewardedAds = std::move(ads);
    StartGame();
    engine.Step(kFrame);
    // The grant and the close arrive as separate calls. The close handler pays when the count has
    // grown since the request: in a second video after an unrewarded first, grantsAtRequest is 0
    // and grants is 1, so the reward counts as granted.
    GameMaster::SetRewardedAdHandlers([this] { ++grants; },
                                      [this] { payouts.push_back(PayoutWhenClosed(mode, grants > grantsAtRequest)); });
  }
  /// What a place does: set its mode and ask for a video.
  bool Request(int rewardMode) {
    // Mode and count are noted before the video is asked for, since the close handler reads them.
    mode = rewardMode;
    grantsAtRequest = grants;
    return ShowRewardedVideo(engine);
  }
  // The cast cuts off the fraction, so half a frame is added to round to the nearest whole number.
  void RunSeconds(float seconds) { engine.RunFrames(static_cast<long>(seconds / kFrame + 0.5f), kFrame); }
  void ClickClose() {
    GameObject* close = engine.Find("AdvertOverlay/btnClose");
    ASSERT_NE(close, nullptr);
    EXPECT_TRUE(close->GetComponent<Button>()->Click());
    engine.Step(kFrame);
  }

  int mode = -1;
  int grants = 0;
  int grantsAtRequest = 0;
  std::vector<RewardPayout> payouts;
  OverlayRewardedAds* ads_ = nullptr;
};

TEST_F(AdvertOverlayTest, AShopAdvertClosedEarlyPaysNothingAndAFullWatchPaysOnce) {
  StartWithAdverts(true);
  ASSERT_TRUE(Request(2));
  EXPECT_FALSE(ads_->IsRewardedVideoReady());  // one video at a time
  RunSeconds(kAdvertVideoSeconds - 1);
  ClickClose();
  EXPECT_EQ(grants, 0);
  // The inner braces are one empty payout: the close handler did run and had nothing to pay.
  EXPECT_EQ(payouts, std::vector<RewardPayout>{{}});
  EXPECT_EQ(engine.Find("AdvertOverlay"), nullptr);

  ASSERT_TRUE(Request(2));
  RunSeconds(kAdvertVideoSeconds + 1);
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(payouts.size(), 1u);  // granted, but paid only at the close
  // Leaving the finished video open must not grant a second time.
  RunSeconds(3);
  ClickClose();
  EXPECT_EQ(grants, 1);
  EXPECT_EQ(payouts.back(), (RewardPayout{RewardAction::Coins, 50, 2}));
  EXPECT_TRUE(ads_->IsRewardedVideoReady());
}

TEST_F(AdvertOverlayTest, AContinueAdvertClosedEarlyEndsInTheGameOver) {
  StartWithAdverts(true);
  ASSERT_TRUE(Request(0));
  RunSeconds(1);
  ClickClose();
  EXPECT_EQ(payouts, std::vector<RewardPayout>{{RewardAction::ShowGameOver}});
}

TEST_F(AdvertOverlayTest, WithNoVideoReadyNothingShowsAndNothingIsPaid) {
  StartWithAdverts(false);
  EXPECT_FALSE(Request(1));
  // As long as a whole video with a second to spare, so a late grant would show. The list stays
  // empty, unlike after an early close, which leaves one empty payout.
  RunSeconds(kAdvertVideoSeconds + 1);
  EXPECT_EQ(engine.Find("AdvertOverlay"), nullptr);
  EXPECT_EQ(grants, 0);
  EXPECT_TRUE(payouts.empty());
}

}  // namespace
}  // namespace tarvolo
