// The duel as the game puts it together: two devices open the real home scene, press the duel
// button's confirmation and meet over the in-process network, and the duel scene starts on both.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/game_setup.h"
#include "duel/loopback_network.h"
#include "duel/online_arena_controller.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "home/home_controller.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "services/scripted_services.h"

namespace tarvolo::testing {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One simulated device with an engine of its own. The clock, asset root, services and network
// client are all in place before the first scene loads.
struct HomeDevice {
  HomeDevice(LoopbackNetwork& network, std::uint64_t seed) : engine(seed) {
    engine.SetClock(std::make_unique<FixedClock>(63845229600));
    engine.SetAssetRoot(AssetRoot().string());
    InstallScriptedServices(engine);
    engine.AddSystem<LoopbackClient>(network);
    InstallGame(engine);
    engine.LoadScene(kFirstSceneBuildIndex);
  }

  // Looked up afresh on each call and null while no home scene is open, so callers wait for it
  // first.
  HomeController* home() const { return engine.FindObjectOfType<HomeController>(); }
  OnlineArenaController* arena() const { return OnlineArenaController::Of(engine); }

  Engine engine;
};

class DuelFromHome : public ::testing::Test {
 protected:
  // Steps both engines in turn, one frame each, so neither runs ahead by more than a frame. The
  // default cap of 1800 frames is 30 seconds of game time.
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 60 * 30) {
    for (int frame = 0; frame < maxFrames; ++frame) {
      if (done()) return true;
      for (HomeDevice* device : {&first, &second}) device->engine.Step(kFrame);
    }
    return done();
  }

  /// Presses the duel's confirmation on the device's home screen with `coins` in the profile.
  static void ConfirmDuel(HomeDevice& device, int coins) {
    // GameMaster is static, so a zero-length step makes this device's profile the current one
    // before the coins are set.
    device.engine.Step(0);  // this device's profile
    GameMaster::SetUserCoin(coins);
    device.home()->OnClickOpenOnlineArena();
  }

  // Declared before the devices that refer to it, so it is destroyed after them.
  LoopbackNetwork network;
  HomeDevice first{network, 1};
  HomeDevice second{network, 2};
};

TEST_F(DuelFromHome, TwoHomeScreensMeetInTheDuelAndAPoorOneStaysHome) {
  ASSERT_TRUE(RunUntil([&] { return first.home() && second.home(); })) << "the home screens never opened";
  // A condition that never holds just lets 30 frames, half a second, pass.
  RunUntil([] { return false; }, 30);

  ConfirmDuel(first, 49);
  EXPECT_TRUE(first.home()->PanelNotEnoughCoin->activeSelf());
  RunUntil([] { return false; }, 30);
  EXPECT_EQ(first.arena(), nullptr) << "fewer than 50 coins start no matchmaking";

  ConfirmDuel(first, 120);
  ASSERT_TRUE(RunUntil([&] { return first.arena() != nullptr; })) << "the first device never opened the duel";
  // The second device looks for a duel only once the first has opened its own.
  ConfirmDuel(second, 80);
  ASSERT_TRUE(RunUntil([&] {
    return first.arena() && second.arena() && first.arena()->gameState == OnlineArenaController::kDuelRacing &&
           second.arena()->gameState == OnlineArenaController::kDuelRacing;
  })) << "the duel never started on both devices";
  // RunUntil steps the second device last, so the first must be stepped again before its coins are
  // read. The differing balances, 120 and 80, would expose a mix-up.
  first.engine.Step(0);
  EXPECT_EQ(GameMaster::UserCoin(), 120 - OnlineArenaController::kEntryFee);
  second.engine.Step(0);
  EXPECT_EQ(GameMaster::UserCoin(), 80 - OnlineArenaController::kEntryFee);
}

}  // namespace
}  // namespace tarvolo::testing
