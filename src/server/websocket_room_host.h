// The room server on WebSocket connections, for players in a browser, where UDP does not
// exist: each binary frame carries one message of the wire format, reliably and in order, so
// the reliable channel and the state streams both ride on it. Its clients meet the ENet
// host's in the rooms both share. A connection whose upgrade to WebSocket has not completed
// is half-open and held to the same admission as a half-open ENet peer.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "server/connection_admission.h"
#include "server/room_connections.h"

namespace tarvolo {

class WebSocketRoomHost : public RoomConnections::Transport {
 public:
  explicit WebSocketRoomHost(RoomConnections& shared, AdmissionLimits admission = {});
  ~WebSocketRoomHost();
  WebSocketRoomHost(const WebSocketRoomHost&) = delete;
  WebSocketRoomHost& operator=(const WebSocketRoomHost&) = delete;

  /// Listens on host:port ("0.0.0.0" or empty: every address; port 0: a free one); false when
  /// the address cannot be bound.
  bool Open(const std::string& host, std::uint16_t port);
  bool isOpen() const;
  std::uint16_t port() const;
  /// Handles what has arrived, waiting at most `timeoutMs` for it.
  void Service(std::uint32_t timeoutMs);
  /// Closes every connection and stops listening.
  void Close();

  /// The most bytes queued for one client that does not read them; a client behind by more is
  /// dropped, and the state streams are skipped for a client behind by a tenth of it.
  static constexpr std::size_t kMaxQueuedBytes = 256 * 1024;

 private:
  struct Impl;
  class Session;

  void SendTo(ConnectionId connection, Channel channel, std::span<const std::uint8_t> bytes) override;
  void Drop(ConnectionId connection) override;

  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvolo
