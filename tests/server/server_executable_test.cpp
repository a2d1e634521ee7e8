/*
 * Runs the real server binary as a child process and checks it from outside. Each test reads the
 * port numbers from the server's log, connects a minimal client over UDP or WebSocket, expects a
 * welcome in reply to its hello, then terminates the process and checks its exit code. The log has
 * to be read first, because the ports are known from nowhere else.
 */
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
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
  // A null address makes a host that accepts no incoming connections. It has room for one peer and
  // two channels, and the zeros leave bandwidth unlimited.
  ENetHost* host = enet_host_create(nullptr, 1, 2, 0, 0);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = port;
  ENetPeer* peer = enet_host_connect(host, &address, 2, 0);
  bool welcomed = false;
  auto deadline = Clock::now() + std::chrono::seconds(10);
  ENetEvent event;
  while (!welcomed && Clock::now() < deadline) {
    // Waits at most 20 ms per round. A timeout or an error just leads to another round, until the
    // 10 s deadline ends the loop.
    if (enet_host_service(host, &event, 20) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_CONNECT) {
      // The hello can go out only once the connect event has arrived. It is sent by the following
      // rounds of enet_host_service.
      SendEnetPacket(peer, Channel::Reliable, Encode(ClientMessage{HelloMessage{kRoomProtocolVersion, "1", "probe"}}));
    } else if (event.type == ENET_EVENT_TYPE_RECEIVE) {
      auto message = DecodeServerMessage({event.packet->data, event.packet->dataLength});
      welcomed = message && std::holds_alternative<WelcomeMessage>(*message);
      // ENet hands ownership of a received packet to the caller, so it is destroyed here, after
      // decoding has read its bytes.
      enet_packet_destroy(event.packet);
    }
  }
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(host);
  return welcomed;
}

// A bare WebSocket client, as a browser's, that says hello and reads the answer.
bool IsWelcomedOnWebSocket(std::uint16_t port) {
  namespace beast = boost::beast;
  boost::asio::io_context io;
  beast::websocket::stream<beast::tcp_stream> ws(io);
  beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(10));
  beast::error_code error;
  beast::get_lowest_layer(ws).connect({boost::asio::ip::make_address("127.0.0.1"), port}, error);
  // One error variable guards the whole chain: after the first failure the later network steps are
  // skipped and the function returns false.
  if (!error) ws.handshake("127.0.0.1", "/", error);
  // Beast sends text frames by default, and the encoded messages are raw bytes.
  ws.binary(true);
  if (!error) ws.write(boost::asio::buffer(Encode(ClientMessage{HelloMessage{kRoomProtocolVersion, "1", "page"}})), error);
  beast::flat_buffer answer;
  if (!error) ws.read(answer, error);
  if (error) return false;
  // A flat_buffer keeps its content in one contiguous block, so a single pointer and size cover
  // the whole answer.
  const auto bytes = answer.cdata();
  const auto message = DecodeServerMessage({static_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
  return message && std::holds_alternative<WelcomeMessage>(*message);
}

TEST(ServerExecutable, ServesBrowsersOnAWebSocketPortBesideTheUdpOne) {
  // Port 0 lets the system pick a free port, so parallel runs do not collide.
  ServerProcess server(TARVOLO_SERVER_BINARY, {"--ws-port", "0"});
  const std::string udp = server.WaitForLog(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
  const std::string ws = server.WaitForLog(std::regex("WebSocket connections on 127\\.0\\.0\\.1:(\\d+)"));
  // Stops here if either port is missing, because std::stoi throws on an empty string.
  ASSERT_FALSE(udp.empty() || ws.empty()) << server.log();
  EXPECT_TRUE(IsWelcomedOnWebSocket(static_cast<std::uint16_t>(std::stoi(ws))));
  EXPECT_TRUE(IsWelcomedOn(static_cast<std::uint16_t>(std::stoi(udp))));
  EXPECT_EQ(server.Terminate(), 0);
}

TEST(ServerExecutable, ServesOnTheChosenPortAndShutsDownCleanlyOnSigterm) {
  ServerProcess server(TARVOLO_SERVER_BINARY);
  std::string port = server.WaitForLog(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
  ASSERT_FALSE(port.empty()) << "the server did not say where it listens";
  EXPECT_TRUE(IsWelcomedOn(static_cast<std::uint16_t>(std::stoi(port))));
  EXPECT_EQ(server.Terminate(), 0);
  // The log can still be searched after the process has ended.
  EXPECT_FALSE(server.WaitForLog(std::regex("shutting down")).empty());
}

}  // namespace
}  // namespace tarvolo
