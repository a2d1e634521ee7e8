// One device of a duel test: an engine with a profile, the real duel scene and a stand-in
// home scene, on the in-process network; it meets another as matchmaking does.
#pragma once

#include <memory>

#include "duel/loopback_network.h"
#include "duel/online_arena_controller.h"
#include "duel_network_fixture.h"
#include "engine/clock.h"
#include "engine/template/template_library.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"

namespace tarvolo::testing {

inline constexpr int kStartCoins = 200;
inline const Vector2 kTapPoint(225, 400);

using Arena = OnlineArenaController;

/// One device: an engine with a profile, the real duel scene and a stand-in home scene.
struct ArenaDevice {
  explicit ArenaDevice(LoopbackNetwork& network)
      : player([&network](Engine& engine) -> NetworkService& { return engine.AddSystem<LoopbackClient>(network); }) {
    testing::RegisterDuelTemplateTypes();
    engine().SetClock(std::make_unique<FixedClock>(63845229600));
    engine().SetAssetRoot(TARVOLO_ASSET_DIR);
    auto library = InstallTemplateLoader(engine());
    GameObject* master = engine().CreateObject("GameMaster");
    master->AddComponent<GameMaster>();
    engine().DontDestroyOnLoad(master);
    engine().RegisterScene(kDuelSceneIndex, "Duel", LayoutScene(library, "Scenes/Duel"));
    engine().RegisterScene(kHomeSceneIndex, "Home", [](Engine&, Scene&) {});
    GameMaster::SetUserCoin(kStartCoins);
  }

  Engine& engine() { return player.engine; }
  Arena* arena() { return Arena::Of(engine()); }

  /// Connects, then creates the room (`creates`) or joins it, and opens the duel scene with the
  /// room's messages held, as matchmaking does.
  void Meet(bool creates, RoomProperties properties) {
    player.log.onConnected = [this, creates, properties] {
      if (!creates) {
        player.network.JoinRandomRoom();
        return;
      }
      RoomOptions options;
      options.customProperties = properties;
      player.network.CreateRoom("", options);
    };
    player.log.onJoined = [this] {
      player.network.SetDispatchPaused(true);
      engine().LoadScene(kDuelSceneIndex);
    };
    player.network.ConnectUsingSettings();
  }

  /// Runs `action` with this device's engine as the current one, as its own frames do: the
  /// profile, texts and services it reaches are this device's.
  template <class F>
  auto On(F action) {
    engine().Step(0);
    return action();
  }

  void Tap() { engine().input().QueuePress(kTapPoint); }
  /// Lets go of a tap of the last frame.
  void Release() { engine().input().QueueRelease(kTapPoint); }

  Player player;
};

}  // namespace tarvolo::testing
