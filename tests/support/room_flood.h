// A cheap flood of a room server and an honest client that comes through it, for the flood
// test and the room server's benchmark: connection requests from forty loopback addresses
// that are never completed, then random datagrams.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

#include <enet/enet.h>

#include "server/enet_room_host.h"
#include "server/room_protocol.h"

namespace tarvolo::testing {

inline constexpr int kFloodAddresses = 40;
inline constexpr int kConnectRequests = 600;
inline constexpr int kRandomDatagrams = 20000;

/// A connection request as ENet sends it, 52 bytes, that its sender will never complete.
inline std::vector<std::uint8_t> ConnectionRequest(std::uint32_t connectId) {
  ENetProtocolHeader header{};
  header.peerID = ENET_HOST_TO_NET_16(ENET_PROTOCOL_MAXIMUM_PEER_ID | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
  header.sentTime = ENET_HOST_TO_NET_16(1);
  ENetProtocolConnect connect{};
  connect.header.command = ENET_PROTOCOL_COMMAND_CONNECT | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
  connect.header.channelID = 0xFF;
  connect.header.reliableSequenceNumber = ENET_HOST_TO_NET_16(1);
  connect.incomingSessionID = connect.outgoingSessionID = 0xFF;
  connect.mtu = ENET_HOST_TO_NET_32(1400);
  connect.windowSize = ENET_HOST_TO_NET_32(32768);
  connect.channelCount = ENET_HOST_TO_NET_32(2);
  connect.packetThrottleInterval = ENET_HOST_TO_NET_32(5000);
  connect.packetThrottleAcceleration = connect.packetThrottleDeceleration = ENET_HOST_TO_NET_32(2);
  connect.connectID = connectId;
  std::vector<std::uint8_t> bytes(sizeof header + sizeof connect);
  std::memcpy(bytes.data(), &header, sizeof header);
  std::memcpy(bytes.data() + sizeof header, &connect, sizeof connect);
  return bytes;
}

/// Sends the flood from 127.0.0.2 and up to the server's port; false when no address of
/// those could be bound.
inline bool Flood(std::uint16_t port) {
  sockaddr_in server{};
  server.sin_family = AF_INET;
  server.sin_port = htons(port);
  server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::vector<int> sockets;
  for (int index = 0; index < kFloodAddresses; ++index) {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(INADDR_LOOPBACK + 1 + static_cast<std::uint32_t>(index));
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) == 0) sockets.push_back(fd);
    else if (fd >= 0) close(fd);
  }
  if (sockets.empty()) return false;
  const auto send = [&](int index, const std::vector<std::uint8_t>& bytes) {
    sendto(sockets[static_cast<std::size_t>(index) % sockets.size()], bytes.data(), bytes.size(), 0,
           reinterpret_cast<sockaddr*>(&server), sizeof server);
  };
  std::mt19937 random(17);
  for (int index = 0; index < kConnectRequests; ++index) send(index, ConnectionRequest(random()));
  for (int index = 0; index < kRandomDatagrams; ++index) {
    std::vector<std::uint8_t> bytes(1 + random() % 120);
    for (std::uint8_t& byte : bytes) byte = static_cast<std::uint8_t>(random());
    send(index, bytes);
  }
  for (int fd : sockets) close(fd);
  return true;
}

/// An honest client on 127.0.0.1 speaking the room protocol over its own ENet host.
class HonestClient {
 public:
  HonestClient() : host_(enet_host_create(nullptr, 1, 2, 0, 0)) {}
  ~HonestClient() {
    if (peer_) enet_peer_disconnect_now(peer_, 0);
    if (host_) enet_host_destroy(host_);
  }

  /// Connects and says hello; the seconds it took, or nothing within ten.
  std::optional<double> Connect(std::uint16_t port, const char* nickname) {
    const auto started = std::chrono::steady_clock::now();
    ENetAddress address{};
    enet_address_set_host(&address, "127.0.0.1");
    address.port = port;
    peer_ = enet_host_connect(host_, &address, 2, 0);
    if (!Await([](const ENetEvent& event) { return event.type == ENET_EVENT_TYPE_CONNECT; })) return std::nullopt;
    Send(HelloMessage{kRoomProtocolVersion, "1", nickname});
    if (!Receive<WelcomeMessage>()) return std::nullopt;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  }
  void Send(const ClientMessage& message) {
    SendEnetPacket(peer_, Channel::Reliable, Encode(message));
    enet_host_flush(host_);
  }
  template <class T>
  std::optional<T> Receive() {
    std::optional<T> found;
    Await([&found](const ENetEvent& event) {
      if (event.type != ENET_EVENT_TYPE_RECEIVE) return false;
      auto message = DecodeServerMessage({event.packet->data, event.packet->dataLength});
      if (message && std::holds_alternative<T>(*message)) found = std::get<T>(*message);
      return found.has_value();
    });
    return found;
  }

 private:
  template <class Done>
  bool Await(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    ENetEvent event;
    while (std::chrono::steady_clock::now() < deadline) {
      if (enet_host_service(host_, &event, 10) <= 0) continue;
      const bool finished = done(event);
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      if (finished) return true;
    }
    return false;
  }

  ENetHost* host_;
  ENetPeer* peer_ = nullptr;
};

}  // namespace tarvolo::testing
