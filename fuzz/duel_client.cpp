// The duel client: the room client's dispatch of what a server (or an opponent through it)
// sends into the real duel scene, as the game plays it. The device meets the room as its
// creator, the duel scene opens, then every message of the input arrives, one per frame, and
// the connection is lost. Whatever arrives, the client only sends well-formed messages and the
// duel runs on without a fault.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "duel/duel_components.h"
#include "duel/online_arena_controller.h"
#include "duel/room_client.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template/template_library.h"
#include "fuzz_support.h"
#include "home/home_components.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"

using namespace tarvolo;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr std::int64_t kNow = 63845229600;
constexpr int kLocalActor = 1;

/// A connection whose server is the fuzz input.
class FuzzedConnection : public RoomClient {
 public:
  void Arrive(std::span<const std::uint8_t> bytes) { Received({bytes.begin(), bytes.end()}); }
  void Arrive(const ServerMessage& message) { Received(Encode(message)); }

 protected:
  bool OpenTransport() override {
    TransportOpened();
    return true;
  }
  void CloseTransport() override {}
  void SendToServer(Channel, std::vector<std::uint8_t> bytes) override {
    fuzz::Require(DecodeClientMessage(bytes).has_value(), "the duel client only sends well-formed messages");
  }
  void PollTransport(float) override {}
};

struct Device {
  Device() {
    engine.SetClock(std::make_unique<FixedClock>(kNow));
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    auto library = InstallTemplateLoader(engine);
    GameObject* master = engine.CreateObject("GameMaster");
    master->AddComponent<GameMaster>();
    engine.DontDestroyOnLoad(master);
    engine.RegisterScene(kDuelSceneIndex, "Duel", LayoutScene(library, "Scenes/Duel"));
    engine.RegisterScene(kHomeSceneIndex, "Home", [](Engine&, Scene&) {});
    GameMaster::SetUserCoin(200);
  }

  /// Connects and joins a duel room as its creator, then opens the duel scene with the room's
  /// messages held, as matchmaking does.
  bool MeetAndOpen() {
    connection.ConnectUsingSettings();
    connection.Arrive(WelcomeMessage{});
    connection.Arrive(JoinedMessage{"Duel-1", kLocalActor, kLocalActor, {{kLocalActor, "Player"}},
                                    {{"M", MethodArg(3)}, {"P", MethodArg(2)}, {"B", MethodArg(std::string("5:2,15:2"))}}});
    engine.Step(kFrame);
    if (!connection.inRoom()) return false;
    connection.SetDispatchPaused(true);
    engine.LoadScene(kDuelSceneIndex);
    for (int frame = 0; frame < 10 && OnlineArenaController::Of(engine) == nullptr; ++frame) engine.Step(kFrame);
    return OnlineArenaController::Of(engine) != nullptr;
  }

  Engine engine;
  FuzzedConnection& connection = engine.AddSystem<FuzzedConnection>();
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  RegisterGameComponentTypes();
  RegisterDuelComponents();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Device device;
  fuzz::Require(device.MeetAndOpen(), "the duel scene opens");
  for (std::span<const std::uint8_t> message : fuzz::SplitMessages({data, size})) {
    device.connection.Arrive(message);
    device.engine.Step(kFrame);
  }
  device.engine.RunFrames(30, kFrame);  // what the messages started (delayed calls, routines) runs on
  device.connection.Disconnect();
  device.engine.RunFrames(5, kFrame);
  return 0;
}
