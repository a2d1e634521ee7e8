#include "server/enet_room_host.h"

#include <cstdlib>
#include <mutex>

#include <enet/enet.h>
#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {
constexpr std::size_t kMaxClients = 512;
constexpr std::size_t kChannelCount = 2;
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

EnetRoomHost::EnetRoomHost()
    : rooms_([this](ConnectionId connection, Channel channel, std::vector<std::uint8_t> bytes) {
        SendTo(connection, channel, bytes);
      }) {}

EnetRoomHost::~EnetRoomHost() { Close(); }

bool EnetRoomHost::Open(const std::string& host, std::uint16_t port) {
  if (host_ != nullptr || !InitializeEnet()) return false;
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = port;
  if (!host.empty() && host != "0.0.0.0" && enet_address_set_host(&address, host.c_str()) != 0) {
    spdlog::error("room server: unknown host '{}'", host);
    return false;
  }
  host_ = enet_host_create(&address, kMaxClients, kChannelCount, 0, 0);
  return host_ != nullptr;
}

std::uint16_t EnetRoomHost::port() const { return host_ == nullptr ? 0 : host_->address.port; }

void EnetRoomHost::Service(std::uint32_t timeoutMs) {
  if (host_ == nullptr) return;
  ENetEvent event;
  for (std::uint32_t wait = timeoutMs; enet_host_service(host_, &event, wait) > 0; wait = 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: {
        ConnectionId connection = nextConnection_++;
        // Only the peer's data field survives until its disconnect event: it carries the id.
        event.peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(connection));
        peers_[connection] = event.peer;
        rooms_.OnConnected(connection);
        break;
      }
      case ENET_EVENT_TYPE_RECEIVE: {
        auto connection = static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
        rooms_.OnMessage(connection, {event.packet->data, event.packet->dataLength});
        enet_packet_destroy(event.packet);  // a received packet is ours to free
        break;
      }
      case ENET_EVENT_TYPE_DISCONNECT: {
        auto connection = static_cast<ConnectionId>(reinterpret_cast<std::uintptr_t>(event.peer->data));
        peers_.erase(connection);
        rooms_.OnDisconnected(connection);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

void EnetRoomHost::SendTo(ConnectionId connection, Channel channel, const std::vector<std::uint8_t>& bytes) {
  auto found = peers_.find(connection);
  if (found != peers_.end()) SendEnetPacket(found->second, channel, bytes);
}

void EnetRoomHost::Close() {
  if (host_ == nullptr) return;
  for (auto& [connection, peer] : peers_) enet_peer_disconnect(peer, 0);
  enet_host_flush(host_);
  peers_.clear();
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
