// Coins at the limits of what the profile stores: they stop at the top instead of wrapping
// round to a negative count, and a negative count on disk (never written by the game) reads
// as none.
#include <gtest/gtest.h>

#include <climits>

#include "e2e/played_level.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"

namespace tarvolo::testing {
namespace {

TEST(CoinLimits, CoinsStopAtTheTopAndANegativeStoredCountReadsAsNone) {
  struct Case {
    int stored;
    int loaded;
  };
  for (const Case& c : {Case{INT_MAX, INT_MAX}, Case{INT_MAX - 3, INT_MAX - 3}, Case{-5, 0}, Case{INT_MIN, 0}}) {
    SCOPED_TRACE(c.stored);
    PlayedLevel game(1, 11);
    SignedPrefs::Installation(game.engine()).SetInt(profile_keys::kUserCoin.key, c.stored);
    game.Step();
    ASSERT_EQ(GameMaster::UserCoin(), c.loaded);
    // Two levels pay coins for kills, bosses and the clears.
    ASSERT_TRUE(game.StepUntil([] { return GameMaster::UserLevel() >= 3; }));
    if (c.stored > 0) EXPECT_EQ(GameMaster::UserCoin(), INT_MAX) << "no wrap past the top";
    else EXPECT_GT(GameMaster::UserCoin(), 0);
    EXPECT_GE(GameMaster::UserScore(), 0);
  }
}

}  // namespace
}  // namespace tarvolo::testing
