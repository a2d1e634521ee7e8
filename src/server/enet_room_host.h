// The room server on an ENet host: channel 0 carries room events and calls reliably and in
// order, channel 1 the state streams unreliably and sequenced. Used by tarvolo-server and,
// on a thread of its own, by a game that finds no server on the loopback address.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>
#include <thread>

#include "server/connection_admission.h"
#include "server/room_connections.h"

struct _ENetHost;
struct _ENetPeer;

namespace tarvolo {

/// Clients one host holds by default: ENet numbers peers in 12 bits and keeps the highest
/// number for "no peer yet", so this is also the most it can hold.
inline constexpr std::size_t kMaxRoomHostPeers = 4095;

/// Initialises the ENet library once per process; false when it cannot be.
bool InitializeEnet();
/// True for "127.0.0.1", "localhost" and other 127.x.y.z addresses.
bool IsLoopbackAddress(const std::string& host);
/// Queues one message to the peer: reliable on the reliable channel, unreliable sequenced on
/// the stream channel. False when ENet refused it.
bool SendEnetPacket(_ENetPeer* peer, Channel channel, std::span<const std::uint8_t> bytes);

/// What the host has turned away before a connection existed.
struct DatagramCounts {
  std::size_t stray = 0;           // not ENet's, or not for any connection
  std::size_t overAdmission = 0;   // connection requests over the pending limits
  std::size_t expired = 0;         // half-open connections timed out
};

class EnetRoomHost : public RoomConnections::Transport {
 public:
  /// A host with rooms of its own.
  explicit EnetRoomHost(ServerCaps caps = {}, AdmissionLimits admission = {});
  /// A host whose clients meet those of the other transports in `shared`.
  explicit EnetRoomHost(RoomConnections& shared, AdmissionLimits admission = {});
  ~EnetRoomHost();
  EnetRoomHost(const EnetRoomHost&) = delete;
  EnetRoomHost& operator=(const EnetRoomHost&) = delete;

  /// Listens on host:port ("0.0.0.0" or empty: every address; port 0: a free one). False when
  /// the address cannot be bound, for example because another server holds the port, or
  /// `maxPeers` is 0 or over kMaxRoomHostPeers.
  bool Open(const std::string& host, std::uint16_t port, std::size_t maxPeers = kMaxRoomHostPeers);
  bool isOpen() const { return host_ != nullptr; }
  /// The port listened on (the chosen one when Open was given 0).
  std::uint16_t port() const;
  /// Handles every event that has arrived, waiting at most `timeoutMs` for the first one.
  void Service(std::uint32_t timeoutMs);
  /// Tells every client goodbye and stops listening.
  void Close();
  const DatagramCounts& datagramCounts() const { return datagrams_; }
  const RoomServer& rooms() const { return connections_.rooms(); }

  /// Looks at one datagram before ENet does; true when it is dropped. Called by ENet.
  bool Intercept();
  /// The clients connected now.
  std::size_t connectionCount() const { return peers_.size(); }

 private:
  void SendTo(ConnectionId connection, Channel channel, std::span<const std::uint8_t> bytes) override;
  /// Closes a connection the rooms turned out.
  void Drop(ConnectionId connection) override;
  /// Brings the admission up to date with the slots' states and frees the expired ones.
  void WatchHalfOpen(double now, bool expire);
  void ReportDroppedDatagrams(double now);

  _ENetHost* host_ = nullptr;
  std::unique_ptr<RoomConnections> ownConnections_;
  RoomConnections& connections_;
  std::unordered_map<ConnectionId, _ENetPeer*> peers_;
  ConnectionAdmission admission_;
  DatagramCounts datagrams_;
  DatagramCounts reported_;
  double lastReport_ = 0;
  double lastWatch_ = 0;
};

/// A room server running on a thread of its own until it is stopped or destroyed.
class BackgroundRoomServer {
 public:
  BackgroundRoomServer() = default;
  ~BackgroundRoomServer() { Stop(); }
  BackgroundRoomServer(const BackgroundRoomServer&) = delete;
  BackgroundRoomServer& operator=(const BackgroundRoomServer&) = delete;

  /// Opens the host here, so a port that cannot be bound is known at once, then serves it on
  /// the thread.
  bool Start(const std::string& host, std::uint16_t port);
  void Stop();
  bool running() const { return thread_.joinable(); }
  std::uint16_t port() const { return port_; }

 private:
  EnetRoomHost host_;
  std::thread thread_;
  std::atomic<bool> stopRequested_ = false;
  std::uint16_t port_ = 0;
};

}  // namespace tarvolo
