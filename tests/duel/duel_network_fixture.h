// Players for network tests: each has its own engine, networking client and a listener that
// writes down the reports it gets; a networked test object records the calls and stream
// values it receives.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "duel/network_service.h"
#include "engine/engine.h"
#include "engine/game_object.h"

namespace tarvolo::testing {

/// Records remote calls and mirrors a position and a state over its view's stream.
class NetworkedProbe : public Component, public StateSerializer, public RemoteCallReceiver {
  TARVOLO_COMPONENT(NetworkedProbe)

 public:
  void Spawn(int number, std::string name) { calls.push_back("Spawn " + std::to_string(number) + " " + name); }
  void Fire(Vector3 position, Vector3 direction) {
    calls.push_back("Fire");
    firedFrom = position;
    firedAlong = direction;
  }
  void SerializeState(StateStream& stream) override;
  /// Anyone may spawn; only the view's owner fires.
  std::span<const RemoteCallRule> RemoteCalls() const override;

  std::vector<std::string> calls;
  Vector3 firedFrom, firedAlong;
  // Written by the owner; nothing is written once dead.
  Vector3 position;
  int state = 0;
  bool dead = false;
  // Read by a mirror, one entry per update.
  std::vector<Vector3> positionsRead;
};

/// Writes down every report, as text, and can act on the ones a matchmaker answers.
class ReportLog : public NetworkListener {
 public:
  void OnConnectedToMaster() override {
    Note("connected");
    Run(onConnected);
  }
  void OnJoinRandomFailed(int, const std::string&) override {
    Note("join random failed");
    Run(onJoinRandomFailed);
  }
  void OnJoinRoomFailed(int, const std::string&) override { Note("join failed"); }
  void OnJoinedRoom() override {
    Note("joined");
    Run(onJoined);
  }
  void OnPlayerEnteredRoom(const NetworkPlayer& player) override { Note("entered " + player.nickname); }
  void OnPlayerLeftRoom(const NetworkPlayer& player) override { Note("left " + player.nickname); }
  void OnDisconnected(DisconnectCause cause) override {
    Note("disconnected " + std::to_string(static_cast<int>(cause)));
  }

  bool Has(const std::string& report) const;

  std::vector<std::string> reports;
  std::function<void()> onConnected, onJoinRandomFailed, onJoined;

 private:
  void Note(std::string report) { reports.push_back(std::move(report)); }
  static void Run(const std::function<void()>& action) {
    if (action) action();
  }
};

/// One device: an engine, its networking client (made by `install`) and a report log.
struct Player {
  explicit Player(const std::function<NetworkService&(Engine&)>& install) : network(install(engine)) {
    network.AddListener(log);
  }
  ~Player() { network.RemoveListener(log); }

  /// Answers the reports as the duel's matchmaking does: join any room, else create one.
  void Matchmake(std::string gameVersion, RoomProperties properties);
  /// An object with a view of that id and a probe.
  NetworkedProbe& Spawn(int viewId);

  Engine engine;
  NetworkService& network;
  ReportLog log;
};

RoomProperties DuelProperties();

/// Registers, once per process, every component type the duel's templates and scene name.
void RegisterDuelTemplateTypes();

}  // namespace tarvolo::testing
