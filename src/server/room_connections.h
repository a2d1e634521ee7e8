// The rooms every transport of the server shares, so that a player on ENet and a player on a
// WebSocket meet in one room: each transport announces its connections here and gets ids that
// are unique across transports, and the rooms' answers go back through the transport that
// holds the connection. The caps and rate limits of the rooms so apply to every transport.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>

#include "server/room_server.h"

namespace tarvolo {

class RoomConnections {
 public:
  /// What carries the messages of some of the connections.
  class Transport {
   public:
    virtual void SendTo(ConnectionId connection, Channel channel, std::span<const std::uint8_t> bytes) = 0;
    /// Closes a connection the rooms turned out, at once; no Disconnected follows.
    virtual void Drop(ConnectionId connection) = 0;

   protected:
    ~Transport() = default;
  };

  explicit RoomConnections(ServerCaps caps = {});
  RoomConnections(const RoomConnections&) = delete;
  RoomConnections& operator=(const RoomConnections&) = delete;

  /// A new connection on `transport`; nothing when the server holds as many as it may.
  std::optional<ConnectionId> Connected(Transport& transport);
  void Received(ConnectionId connection, std::span<const std::uint8_t> bytes);
  /// The transport lost the connection; an id no longer known is ignored.
  void Disconnected(ConnectionId connection);

  const RoomServer& rooms() const { return rooms_; }
  const ServerCaps& caps() const { return rooms_.caps(); }
  /// Serves the leaderboards from `boards` (nullptr: none); the keeper outlives these connections.
  void ServeBoards(BoardKeeper* boards) { rooms_.ServeBoards(boards); }

 private:
  RoomServer rooms_;
  std::map<ConnectionId, Transport*> transports_;
  ConnectionId nextConnection_ = 1;
};

}  // namespace tarvolo
