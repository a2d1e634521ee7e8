#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include <enet/enet.h>
#include <gtest/gtest.h>

#include "server/enet_room_host.h"
#include "server/room_protocol.h"
#include "support/server_process.h"

namespace tarvolo {
namespace {

using testing::ServerProcess;

using Clock = std::chrono::steady_clock;

// A bare ENet client that says hello and waits for the answer.
bool IsWelcomedOn(std::uint16_t port) {
  if (!InitializeEnet()) return false;
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  bool welcomed = false;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  ENetEvent event;
  while (!welcomed && Clock::now() < deadline) {
    if (enet_host_service(host, &event, 20) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      SendEnetPacket(peer, Channel::Reliable, Encode(ClientMessage{HelloMessage{kRoomProtocolVersion, "1", "probe"}}));
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      auto message = DecodeServerMessage({event.packet->data, event.packet->dataLength});
      welcomed = message && std::holds_alternative<WelcomeMessage>(*message);
      enet_packet_destroy(event.packet);
    }
  }
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(host);
  return welcomed;
}

TEST(ServerExecutable, ServesOnTheChosenPortAndShutsDownCleanlyOnSigterm) {
  ServerProcess server(TARVOLO_SERVER_BINARY);
  std::string port = server.WaitForLog(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
  ASSERT_FALSE(port.empty()) << "the server did not say where it listens";
  EXPECT_TRUE(IsWelcomedOn(static_cast<std::uint16_t>(std::stoi(port))));
  EXPECT_EQ(server.Terminate(), 0);
  EXPECT_FALSE(server.WaitForLog(std::regex("shutting down")).empty());
}

}  // namespace
}  // namespace tarvolo
