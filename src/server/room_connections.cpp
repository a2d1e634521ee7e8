/*
 * Gives each new connection an id, maps that id to the transport holding it, and passes events in
 * to the rooms and the rooms' sends and closes back out through that map.
 */
#include "server/room_connections.h"

namespace tarvolo {

RoomConnections::RoomConnections(ServerCaps caps)
    : rooms_(
          [this](ConnectionId connection, Channel channel, std::vector<std::uint8_t> bytes) {
            auto found = transports_.find(connection);
            if (found != transports_.end()) found->second->SendTo(connection, channel, bytes);
          },
          [this](ConnectionId connection) {
            auto found = transports_.find(connection);
            if (found == transports_.end()) return;
            Transport& transport = *found->second;
            // Erased before Drop, so a Disconnected that came back for this id would find nothing
            // and stop.
            transports_.erase(found);
            transport.Drop(connection);
          },
          {}, caps) {}

std::optional<ConnectionId> RoomConnections::Connected(Transport& transport) {
  if (transports_.size() >= caps().connections) return std::nullopt;
  const ConnectionId connection = nextConnection_++;
  // Entered before OnConnected, so an answer the rooms send at once finds its transport.
  transports_[connection] = &transport;
  rooms_.OnConnected(connection);
  return connection;
}

void RoomConnections::Received(ConnectionId connection, std::span<const std::uint8_t> bytes) {
  if (transports_.contains(connection)) rooms_.OnMessage(connection, bytes);
}

void RoomConnections::Disconnected(ConnectionId connection) {
  if (transports_.erase(connection) == 0) return;
  rooms_.OnDisconnected(connection);
}

}  // namespace tarvolo
