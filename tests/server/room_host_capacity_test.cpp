#include <chrono>
#include <cstddef>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/enet_room_host.h"

namespace tarvolo {
namespace {

using Clock = std::chrono::steady_clock;

TEST(RoomHostCapacity, OpensWithAnyPeerCountEnetCanNumber) {
  for (std::size_t peers : {std::size_t{1}, std::size_t{2}, kMaxRoomHostPeers}) {
    EnetRoomHost host;
    EXPECT_TRUE(host.Open("127.0.0.1", 0, peers)) << peers;
  }
  for (std::size_t peers : {std::size_t{0}, kMaxRoomHostPeers + 1}) {
    EnetRoomHost host;
    EXPECT_FALSE(host.Open("127.0.0.1", 0, peers)) << peers;
    EXPECT_FALSE(host.isOpen());
  }
}

// A thousand duels' worth of players, arriving a few hundred at a time as the admission allows:
// far more than the 512 the host used to take.
TEST(RoomHostCapacity, TheDefaultHostHoldsTwoThousandClients) {
  constexpr std::size_t kClients = 2000;
  constexpr std::size_t kConnectingAtOnce = 128;
  EnetRoomHost server;
  ASSERT_TRUE(server.Open("127.0.0.1", 0));
  ENetHost* clients = enet_host_create(nullptr, kClients, 2, 0, 0);
  ASSERT_NE(clients, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = server.port();

  std::size_t asked = 0, connected = 0;
  const auto deadline = Clock::now() + std::chrono::seconds(20);
  while (connected < kClients && Clock::now() < deadline) {
    while (asked < kClients && asked - connected < kConnectingAtOnce) {
      ASSERT_NE(enet_host_connect(clients, &address, 2, 0), nullptr);
      ++asked;
    }
    server.Service(0);
    ENetEvent event;
    while (enet_host_service(clients, &event, 0) > 0) connected += event.type == ENET_EVENT_TYPE_CONNECT;
    server.Service(1);
  }
  // The server announces each connection once its own side of the handshake is through, which
  // on a busy machine may take a while after the clients have seen theirs.
  const auto settled = Clock::now() + std::chrono::seconds(10);
  while (server.connectionCount() < kClients && Clock::now() < settled) {
    server.Service(1);
    ENetEvent event;
    while (enet_host_service(clients, &event, 0) > 0) {
    }
  }
  EXPECT_EQ(connected, kClients);
  EXPECT_EQ(server.connectionCount(), kClients);
  enet_host_destroy(clients);
}

}  // namespace
}  // namespace tarvolo
