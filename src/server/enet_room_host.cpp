#include "server/enet_room_host.h"

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include <enet/enet.h>
#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {
constexpr std::size_t kChannelCount = 2;
// What ENet may hold for one peer of packets not yet delivered whole.
constexpr std::size_t kMaxWaitingBytesPerPeer = 64 * 1024;
// Half-open connections are looked at this often, and dropped datagrams summed up in the log
// at most this often.
constexpr double kWatchEverySeconds = 0.05;
constexpr double kReportEverySeconds = 10;

// The host whose service is running on this thread: ENet's intercept has no user data.
thread_local EnetRoomHost* servicing = nullptr;

int InterceptForHost(ENetHost* /*host*/, ENetEvent* /*event*/) {
  return servicing != nullptr && servicing->Intercept() ? 1 : 0;
}

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Asked for and answered, but the asker has not acknowledged the answer. A peer whose
// handshake completed (and waits only for its connect event) is not half-open.
bool IsHalfOpen(const ENetPeer& peer) {
  return peer.state == ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || peer.state == ENET_PEER_STATE_CONNECTION_PENDING;
}

/// Whether a datagram for no peer yet is exactly one connection request, the only thing such
/// a datagram may be.
bool IsConnectionRequest(const std::uint8_t* data, std::size_t length, std::uint16_t peerField) {
  if ((peerField & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) != 0) return false;  // the host has no compressor
  const std::size_t header =
      (peerField & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? sizeof(ENetProtocolHeader) : offsetof(ENetProtocolHeader, sentTime);
  return length == header + sizeof(ENetProtocolConnect) &&
         (data[header] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}
}  // namespace

bool InitializeEnet() {
  static std::once_flag once;
  static bool initialized = false;
  std::call_once(once, [] {
    initialized = enet_initialize() == 0;
    if (initialized) std::atexit(enet_deinitialize);
    else spdlog::error("ENet could not be initialised");
  });
  return initialized;
}

bool IsLoopbackAddress(const std::string& host) { return host == "localhost" || host.starts_with("127."); }

bool SendEnetPacket(ENetPeer* peer, Channel channel, std::span<const std::uint8_t> bytes) {
  bool reliable = channel == Channel::Reliable;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet == nullptr) return false;
  // On success the peer owns the packet; on failure it stays ours.
  if (enet_peer_send(peer, static_cast<enet_uint8>(channel), packet) == 0) return true;
  enet_packet_destroy(packet);
  return false;
}

EnetRoomHost::EnetRoomHost(ServerCaps caps, AdmissionLimits admission)
    : ownConnections_(std::make_unique<RoomConnections>(caps)), connections_(*ownConnections_), admission_(admission) {}

EnetRoomHost::EnetRoomHost(RoomConnections& shared, AdmissionLimits admission)
    : connections_(shared), admission_(admission) {}

EnetRoomHost::~EnetRoomHost() { Close(); }

bool EnetRoomHost::Open(const std::string& host, std::uint16_t port, std::size_t maxPeers) {
  if (host_ != nullptr || maxPeers == 0 || maxPeers > kMaxRoomHostPeers || !InitializeEnet()) return false;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (!host.empty() && host != "0.0.0.0" && enet_address_set_host(&address, host.c_str()) != 0) {
    spdlog::error("room server: unknown host '{}'", host);
    return false;
  }
  host_ = enet_host_create(&address, maxPeers, kChannelCount, 0, 0);
  if (host_ == nullptr) return false;
  host_->intercept = InterceptForHost;
  host_->maximumPacketSize = connections_.caps().messageBytes;
  host_->maximumWaitingData = kMaxWaitingBytesPerPeer;
  return true;
}

bool EnetRoomHost::Intercept() {
  const std::uint8_t* data = host_->receivedData;
  const std::size_t length = host_->receivedDataLength;
  if (length < offsetof(ENetProtocolHeader, sentTime)) {
    ++datagrams_.stray;
    return true;
  }
  std::uint16_t peerField = 0;
  std::memcpy(&peerField, data, sizeof peerField);
  peerField = ENET_NET_TO_HOST_16(peerField);
  const std::uint16_t peerId = peerField & ~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK);
  // A datagram for a peer: ENet checks that it comes from that peer's address and session.
  if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
  if (!IsConnectionRequest(data, length, peerField)) {
    ++datagrams_.stray;
    return true;
  }
  const double now = SteadySeconds();
  WatchHalfOpen(now, false);
  const ConnectionAdmission::Decision decision = admission_.Decide(host_->receivedAddress.host, now);
  if (!decision.admit) {
    ++datagrams_.overAdmission;
    return true;
  }
  if (decision.evict) {
    // A half-open peer was never announced to the rooms, so it goes without a report.
    ENetPeer& oldest = host_->peers[*decision.evict];
    if (IsHalfOpen(oldest)) enet_peer_reset(&oldest);
    ++datagrams_.expired;
  }
  return false;
}

void EnetRoomHost::WatchHalfOpen(double now, bool expire) {
  for (std::size_t slot = 0; slot < host_->peerCount; ++slot) {
    const ENetPeer& peer = host_->peers[slot];
    const bool halfOpen = IsHalfOpen(peer);
    if (halfOpen && !admission_.IsPending(slot)) admission_.Opened(slot, peer.address.host, now);
    else if (!halfOpen && admission_.IsPending(slot)) admission_.Settled(slot);
  }
  if (!expire) return;
  for (ConnectionAdmission::Slot slot : admission_.TakeExpired(now)) {
    ENetPeer& peer = host_->peers[slot];
    // Never announced to the rooms, so it goes without a report.
    if (IsHalfOpen(peer)) enet_peer_reset(&peer);
    ++datagrams_.expired;
  }
}

void EnetRoomHost::ReportDroppedDatagrams(double now) {
  if (now - lastReport_ < kReportEverySeconds) return;
  lastReport_ = now;
  const DatagramCounts& seen = datagrams_;
  if (seen.stray == reported_.stray && seen.overAdmission == reported_.overAdmission &&
      seen.expired == reported_.expired) {
    return;
  }
  spdlog::warn("room server: in the last {:.0f} s dropped {} stray datagrams and {} connection requests over the "
               "limits, and timed out {} half-open connections",
               kReportEverySeconds, seen.stray - reported_.stray, seen.overAdmission - reported_.overAdmission,
               seen.expired - reported_.expired);
  reported_ = seen;
}

std::uint16_t EnetRoomHost::port() const { return host_ == nullptr ? 0 : host_->address.port; }

void EnetRoomHost::Service(std::uint32_t timeoutMs) {
  if (host_ == nullptr) return;
  servicing = this;
  ENetEvent event;
  for (std::uint32_t wait = timeoutMs;; wait = 0) {
    const double now = SteadySeconds();
    if (now - lastWatch_ >= kWatchEverySeconds) {
      lastWatch_ = now;
      WatchHalfOpen(now, true);
      ReportDroppedDatagrams(now);
    }
    if (enet_host_service(host_, &event, wait) <= 0) break;
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        admission_.Settled(static_cast<std::size_t>(event.peer - host_->peers));
        const std::optional<ConnectionId> connection = connections_.Connected(*this);
        if (!connection) {  // the other transports hold every connection the server may have
          event.peer->data = nullptr;
          enet_peer_disconnect_now(event.peer, 0);
          break;
        }
        // Only the peer's data field survives until its disconnect event: it carries the id.
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(*connection));
        peers_[*connection] = event.peer;
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        auto connection = static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
        connections_.Received(connection, {event.packet->data, event.packet->dataLength});
        enet_packet_destroy(event.packet);  // a received packet is ours to free
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        auto connection = static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
        if (peers_.erase(connection) != 0) connections_.Disconnected(connection);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
  servicing = nullptr;
}

void EnetRoomHost::Drop(ConnectionId connection) {
  auto found = peers_.find(connection);
  if (found == peers_.end()) return;
  enet_peer_disconnect_now(found->second, 0);
  peers_.erase(found);
}

void EnetRoomHost::SendTo(ConnectionId connection, Channel channel, std::span<const std::uint8_t> bytes) {
  auto found = peers_.find(connection);
  if (found != peers_.end()) SendEnetPacket(found->second, channel, bytes);
}

void EnetRoomHost::Close() {
  if (host_ == nullptr) return;
  std::vector<ConnectionId> gone;
  for (auto& [connection, peer] : peers_) {
    enet_peer_disconnect(peer, 0);
    gone.push_back(connection);
  }
  enet_host_flush(host_);
  peers_.clear();
  // Rooms shared with other transports go on: these players leave them.
  for (ConnectionId connection : gone) connections_.Disconnected(connection);
  enet_host_destroy(host_);
  host_ = nullptr;
}

bool BackgroundRoomServer::Start(const std::string& host, std::uint16_t port) {
  if (running() || !host_.Open(host, port)) return false;
  port_ = host_.port();
  stopRequested_ = false;
  thread_ = std::thread([this] {
    while (!stopRequested_) host_.Service(10);
  });
  spdlog::info("room server started in this process on port {}", port_);
  return true;
}

void BackgroundRoomServer::Stop() {
  if (!running()) return;
  stopRequested_ = true;
  thread_.join();
  host_.Close();
}

}  // namespace tarvolo
