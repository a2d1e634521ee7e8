#include "duel/enet_network_client.h"

#include <enet/enet.h>
#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {
constexpr std::size_t kChannelCount = 2;
// Give up on a server that does not answer within a few seconds instead of ENet's half minute.
constexpr enet_uint32 kTimeoutMinimumMs = 3000;
constexpr enet_uint32 kTimeoutMaximumMs = 8000;
}  // namespace

EnetNetworkClient::~EnetNetworkClient() { CloseTransport(); }

void EnetNetworkClient::StartLocalServerIfPortIsFree() {
  if (localServer_ != nullptr || !IsLoopbackAddress(serverHost_)) return;
  auto server = std::make_unique<BackgroundRoomServer>();
  // Binding fails when a server (tarvolo-server, or another window's) already holds the port.
  if (server->Start("127.0.0.1", serverPort_)) localServer_ = std::move(server);
}

bool EnetNetworkClient::OpenTransport() {
  if (!InitializeEnet()) return false;
  StartLocalServerIfPortIsFree();
  ENetAddress address{};
  address.port = serverPort_;
  if (enet_address_set_host(&address, serverHost_.c_str()) != 0) {
    spdlog::error("network: unknown server host '{}'", serverHost_);
    return false;
  }
  host_ = enet_host_create(nullptr, 1, kChannelCount, 0, 0);
  if (host_ == nullptr) return false;
  peer_ = enet_host_connect(host_, &address, kChannelCount, 0);
  if (peer_ == nullptr) {
    CloseTransport();
    return false;
  }
  enet_peer_timeout(peer_, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
  peerConnected_ = false;
  return true;
}

void EnetNetworkClient::CloseTransport() {
  if (host_ == nullptr) return;
  // Tell the server at once, so the other player hears of the leave without waiting for a timeout.
  if (peer_ != nullptr) enet_peer_disconnect_now(peer_, 0);
  enet_host_destroy(host_);
  host_ = nullptr;
  peer_ = nullptr;
  peerConnected_ = false;
}

void EnetNetworkClient::SendToServer(Channel channel, std::vector<std::uint8_t> bytes) {
  if (peer_ == nullptr || !peerConnected_) return;
  if (SendEnetPacket(peer_, channel, bytes)) enet_host_flush(host_);  // out now, not at the next frame's poll
}

void EnetNetworkClient::PollTransport(float /*seconds*/) {
  if (host_ == nullptr) return;
  ENetEvent event;
  while (host_ != nullptr && enet_host_service(host_, &event, 0) > 0) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        peerConnected_ = true;
        TransportOpened();
        break;
      case ENET_EVENT_TYPE_RECEIVE:
        Received(std::vector<std::uint8_t>(event.packet->data, event.packet->data + event.packet->dataLength));
        enet_packet_destroy(event.packet);  // a received packet is ours to free
        break;
      case ENET_EVENT_TYPE_DISCONNECT: {
        DisconnectCause cause = peerConnected_ ? DisconnectCause::ConnectionLost : DisconnectCause::ServerUnreachable;
        peer_ = nullptr;  // ENet has reset the peer
        CloseTransport();
        TransportLost(cause);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }
}

}  // namespace tarvolo
