// The room service inside one process, for tests: several engines, each with its own
// LoopbackClient, meet through one LoopbackNetwork that runs the room server's logic. Every
// message reaches its receiver after a one-way delay counted in the receiver's own frame
// time, so a duel between two engines stepped with fixed frames is deterministic.
#pragma once

#include <map>
#include <vector>

#include "duel/room_client.h"
#include "server/room_server.h"

namespace tarvolo {

class LoopbackClient;

/// Must outlive the clients attached to it.
class LoopbackNetwork {
 public:
  LoopbackNetwork();

  /// The one-way delay of every message, in seconds of the receiving client's frame time.
  void SetDelay(float seconds) { delaySeconds_ = seconds; }
  const RoomServer& server() const { return server_; }
  RoomServer& server() { return server_; }

  // --- used by LoopbackClient ------------------------------------------------------------
  ConnectionId Attach(LoopbackClient& client);
  void Detach(ConnectionId connection);
  void FromClient(ConnectionId connection, std::span<const std::uint8_t> bytes) { server_.OnMessage(connection, bytes); }
  /// A client's frame of `seconds` went by.
  void Elapse(ConnectionId connection, float seconds);

 private:
  RoomServer server_;
  std::map<ConnectionId, LoopbackClient*> clients_;
  ConnectionId nextConnection_ = 1;
  float delaySeconds_ = 0;
  std::map<ConnectionId, double> elapsedByClient_;
  double seconds_ = 0;
};

class LoopbackClient : public RoomClient {
 public:
  explicit LoopbackClient(LoopbackNetwork& network) : network_(network) {}
  ~LoopbackClient() override { CloseTransport(); }

  /// A message from the server, due after `delaySeconds` of this client's frames.
  void Deliver(std::vector<std::uint8_t> bytes, float delaySeconds);
  /// The server turned this client out: the connection is lost.
  void Closed();

 protected:
  bool OpenTransport() override;
  void CloseTransport() override;
  void SendToServer(Channel channel, std::vector<std::uint8_t> bytes) override;
  void PollTransport(float seconds) override;

 private:
  struct InFlight {
    float dueIn = 0;
    std::vector<std::uint8_t> bytes;
  };

  LoopbackNetwork& network_;
  ConnectionId connection_ = 0;
  std::vector<InFlight> inFlight_;  // in the order they were sent
};

}  // namespace tarvolo
