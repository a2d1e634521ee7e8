// The networking service over ENet, talking to tarvolo-server: channel 0 carries room events
// and calls reliably and in order, channel 1 the state streams unreliably and sequenced. When
// the server is on the loopback address and its port is free, the client first starts a room
// server on that port inside this process, so two windows on one machine can duel with no
// set-up; the server lives as long as this client.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "duel/room_client.h"
#include "server/enet_room_host.h"

struct _ENetHost;
struct _ENetPeer;

namespace tarvolo {

class EnetNetworkClient : public RoomClient {
 public:
  EnetNetworkClient(std::string serverHost, std::uint16_t serverPort)
      : serverHost_(std::move(serverHost)), serverPort_(serverPort) {}
  ~EnetNetworkClient() override;

  /// True while this process serves rooms for the loopback address.
  bool servesRoomsItself() const { return localServer_ != nullptr; }

 protected:
  bool OpenTransport() override;
  void CloseTransport() override;
  void SendToServer(Channel channel, std::vector<std::uint8_t> bytes) override;
  void PollTransport(float seconds) override;

 private:
  void StartLocalServerIfPortIsFree();

  std::string serverHost_;
  std::uint16_t serverPort_;
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool peerConnected_ = false;
  std::unique_ptr<BackgroundRoomServer> localServer_;
};

}  // namespace tarvolo
