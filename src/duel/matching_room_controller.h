// MatchingRoomController brings two devices together for a duel: it connects to the room
// service, joins any open duel room or creates one carrying the duel's setup (map, start
// sides, boss plan), and once inside a room loads the duel scene with the room's messages held
// back until the arena is ready for them. It sits disabled in the home scene until the duel
// button enables it, and hears the service only while enabled.
#pragma once

#include <array>
#include <string>

#include "duel/network_service.h"
#include "engine/component.h"
#include "engine/object.h"

namespace tarvolo {

class GameObject;
class Random;

/// Enemies of duel maps 1 to 6.
inline constexpr std::array<int, 6> kDuelEnemiesByMap = {19, 17, 20, 19, 20, 22};

/// The setup of a new duel room: "M" the map 1 to 6, "P" the start sides 1 or 2, "B" the boss
/// plan ("x:2" or "x:2,y:2"), drawn in that order.
RoomProperties DrawDuelRoom(Random& random, const std::array<int, 6>& enemiesByMap = kDuelEnemiesByMap);

class MatchingRoomController : public Component, public NetworkListener {
  TARVOLO_COMPONENT(MatchingRoomController)

 public:
  void StartConnectToServer();
  void ConnectToGameServer();
  void OnClickExitFromConnecting();
  void OnClickExitFromDisconnected();

  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdates() const override { return false; }

  // NetworkListener
  void OnConnectedToMaster() override;
  void OnJoinRandomFailed(int code, const std::string& message) override;
  void OnJoinRoomFailed(int code, const std::string& message) override;
  void OnJoinedRoom() override;
  void OnDisconnected(DisconnectCause cause) override;

  Handle<GameObject> PanelConnecting;
  Handle<GameObject> PanelDisconnected;
  int maxPlayersPerRoom = 2;
  /// True until the first connected-to-master report of a start has been answered.
  bool isConnecting = true;
  std::string gameVersion = "1";
  /// The player left, or went on to the duel scene: a later disconnect says nothing here.
  bool isExisted = false;
  std::array<int, 6> enemyNumberInMap = kDuelEnemiesByMap;

 private:
  NetworkService* network() const;
  void CreateDuelRoom();
  void Leave();

  bool listening_ = false;
};

}  // namespace tarvolo
