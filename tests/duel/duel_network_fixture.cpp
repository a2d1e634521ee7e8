/*
 * Implements the test players and the networked probe they exchange calls and state through. A
 * player's matchmaking is driven by reports: connecting leads to a random join, and a failed join
 * leads to creating a room. The probe's owner writes its position and state to the stream, and a
 * mirror reads them back in the same order.
 */
#include "duel_network_fixture.h"

#include <algorithm>
#include <mutex>

#include "duel/duel_components.h"
#include "engine/builtin_components.h"
#include "level/level_components.h"
#include "profile/profile_components.h"

namespace tarvolo::testing {

const MethodTable& NetworkedProbe::Methods() {
  static const MethodTable table = MethodTable().Add("Spawn", &NetworkedProbe::Spawn).Add("Fire", &NetworkedProbe::Fire);
  return table;
}

std::span<const RemoteCallRule> NetworkedProbe::RemoteCalls() const {
  static constexpr RemoteCallRule kCalls[] = {{"Spawn", 2, CallSender::AnyPeer}, {"Fire", 2}};
  return kCalls;
}

void NetworkedProbe::SerializeState(StateStream& stream) {
  if (stream.isWriting()) {
    if (dead) return;
    stream.Write(position);
    stream.Write(state);
    return;
  }
  Vector3 received;
  int receivedState = 0;
  // Both values are read before either is stored, so a short or mistyped update leaves the probe
  // unchanged.
  if (!stream.Read(received) || !stream.Read(receivedState)) return;
  positionsRead.push_back(received);
  state = receivedState;
}

bool ReportLog::Has(const std::string& report) const {
  return std::find(reports.begin(), reports.end(), report) != reports.end();
}

void Player::Matchmake(std::string gameVersion, RoomProperties properties) {
  network.SetGameVersion(std::move(gameVersion));
  // The callbacks are set before connecting so that no report can arrive without one. They run
  // after this method has returned, which is why properties is captured by copy.
  log.onConnected = [this] { network.JoinRandomRoom(); };
  log.onJoinRandomFailed = [this, properties] {
    RoomOptions options;
    options.customProperties = properties;
    options.lobbyProperties = {"M"};
    network.CreateRoom("", options);
  };
  network.ConnectUsingSettings();
}

NetworkedProbe& Player::Spawn(int viewId) {
  GameObject* object = engine.CreateObject("networked");
  auto* probe = object->AddComponent<NetworkedProbe>();
  object->AddComponent<NetworkView>()->SetViewId(viewId);
  return *probe;
}

RoomProperties DuelProperties() {
  return {{"M", MethodArg(3)}, {"P", MethodArg(2)}, {"B", MethodArg(std::string("5:2,15:2"))}};
}

void RegisterDuelTemplateTypes() {
  static std::once_flag registered;
  // Many tests in one process may ask for this; call_once lets the registration run a single time.
  std::call_once(registered, [] {
    RegisterBuiltinComponents();
    RegisterProfileComponents();
    RegisterLevelComponents();
    RegisterDuelComponents();
  });
}

}  // namespace tarvolo::testing
