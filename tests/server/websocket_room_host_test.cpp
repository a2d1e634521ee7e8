// The room server's WebSocket host beside its ENet host, both on free loopback ports and
// sharing one set of rooms, served on a thread of their own while the test talks to them
// through real sockets.
#include "server/websocket_room_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <enet/enet.h>

#include "server/enet_room_host.h"
#include "server/room_protocol.h"

namespace tarvolo {
namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
using tcp = asio::ip::tcp;

template <class T>
bool Is(const std::optional<ServerMessage>& message) {
  return message && std::holds_alternative<T>(*message);
}

constexpr AdmissionLimits kTightAdmission{
    .pendingTotal = 8, .stalePerAddress = 2, .staleSeconds = 0.05, .pendingSeconds = 0.3};

class WebSocketRoomHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(enet_.Open("127.0.0.1", 0));
    ASSERT_TRUE(browsers_.Open("127.0.0.1", 0));
    wsPort_ = browsers_.port();
    enetPort_ = enet_.port();
    serving_ = std::thread([this] {
      while (!stop_) {
        enet_.Service(0);
        browsers_.Service(2);
      }
    });
  }
  void TearDown() override {
    stop_ = true;
    if (serving_.joinable()) serving_.join();
  }

  /// A browser's connection: upgraded, binary, its reads bounded in time.
  std::unique_ptr<beast::websocket::stream<beast::tcp_stream>> ConnectBrowser() {
    auto ws = std::make_unique<beast::websocket::stream<beast::tcp_stream>>(io_);
    beast::get_lowest_layer(*ws).connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), wsPort_));
    ws->handshake("127.0.0.1", "/");
    ws->binary(true);
    return ws;
  }
  static void Send(beast::websocket::stream<beast::tcp_stream>& ws, const ClientMessage& message) {
    ws.write(asio::buffer(Encode(message)));
  }
  static std::optional<ServerMessage> Read(beast::websocket::stream<beast::tcp_stream>& ws) {
    beast::get_lowest_layer(ws).expires_after(std::chrono::seconds(5));
    beast::flat_buffer buffer;
    beast::error_code error;
    ws.read(buffer, error);
    if (error) return std::nullopt;
    const auto data = buffer.cdata();
    return DecodeServerMessage({static_cast<const std::uint8_t*>(data.data()), data.size()});
  }
  /// Seconds until the server closes a raw TCP connection that never asks for the upgrade.
  /// Seconds until the server closes a raw TCP connection that never asks for the upgrade;
  /// gives up after 5 s.
  double SecondsUntilClosed(tcp::socket& socket) {
    const auto start = std::chrono::steady_clock::now();
    char byte = 0;
    socket.async_read_some(asio::buffer(&byte, 1), [](beast::error_code, std::size_t) {});
    io_.restart();
    io_.run_for(std::chrono::seconds(5));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  asio::io_context io_;
  RoomConnections rooms_;
  EnetRoomHost enet_{rooms_};
  WebSocketRoomHost browsers_{rooms_, kTightAdmission};
  std::uint16_t wsPort_ = 0;
  std::uint16_t enetPort_ = 0;
  std::thread serving_;
  std::atomic<bool> stop_ = false;
};

TEST_F(WebSocketRoomHostTest, ABrowserAndAnEnetClientMeetInOneRoom) {
  auto browser = ConnectBrowser();
  Send(*browser, HelloMessage{kRoomProtocolVersion, "1.0", "page"});
  ASSERT_TRUE(Is<WelcomeMessage>(Read(*browser)));
  RoomSetup setup;
  setup.name = "meeting";
  Send(*browser, CreateRoomMessage{setup});
  ASSERT_TRUE(Is<JoinedMessage>(Read(*browser)));

  ASSERT_TRUE(InitializeEnet());
  ENetHost* client = enet_host_create(nullptr, 1, 2, 0, 0);
  ASSERT_NE(client, nullptr);
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = enetPort_;
  ENetPeer* peer = enet_host_connect(client, &address, 2, 0);
  ENetEvent event;
  ASSERT_GT(enet_host_service(client, &event, 5000), 0);
  ASSERT_EQ(event.type, ENET_EVENT_TYPE_CONNECT);
  SendEnetPacket(peer, Channel::Reliable, Encode(HelloMessage{kRoomProtocolVersion, "1.0", "desktop"}));
  SendEnetPacket(peer, Channel::Reliable, Encode(JoinRoomMessage{"meeting"}));
  enet_host_flush(client);

  // The browser hears the desktop come in; the desktop hears the browser's call.
  const std::optional<ServerMessage> entered = Read(*browser);
  ASSERT_TRUE(Is<PlayerEnteredMessage>(entered));
  EXPECT_EQ(std::get<PlayerEnteredMessage>(*entered).player.nickname, "desktop");
  Send(*browser, SendCallMessage{1, 1, "Ready", {}});
  bool heardCall = false;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!heardCall && std::chrono::steady_clock::now() < until && enet_host_service(client, &event, 100) >= 0) {
    if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
    const auto message = DecodeServerMessage({event.packet->data, event.packet->dataLength});
    heardCall = message && std::holds_alternative<CallMessage>(*message) && std::get<CallMessage>(*message).method == "Ready";
    enet_packet_destroy(event.packet);
  }
  EXPECT_TRUE(heardCall);
  enet_peer_disconnect_now(peer, 0);
  enet_host_destroy(client);
}

TEST_F(WebSocketRoomHostTest, AMessageOverTheCapClosesTheConnection) {
  auto browser = ConnectBrowser();
  const std::vector<std::uint8_t> tooLong(rooms_.caps().messageBytes + 1, 0);
  beast::error_code error;
  browser->write(asio::buffer(tooLong), error);
  // A server that only dropped the message would answer the hello that follows.
  if (!error) browser->write(asio::buffer(Encode(HelloMessage{kRoomProtocolVersion, "1.0", "page"})), error);
  EXPECT_FALSE(Read(*browser)) << "the server still answers";
}

TEST_F(WebSocketRoomHostTest, HalfOpenConnectionsAreHeldToTheAdmission) {
  std::vector<tcp::socket> silent;
  const auto connect = [&] {
    silent.emplace_back(io_);
    silent.back().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), wsPort_));
  };
  for (std::size_t index = 0; index < kTightAdmission.stalePerAddress; ++index) connect();
  std::this_thread::sleep_for(std::chrono::duration<double>(kTightAdmission.staleSeconds * 2));
  // The address holds as many stale requests as it may: one more is closed at once, the
  // others when their time is up.
  connect();
  EXPECT_LT(SecondsUntilClosed(silent.back()), kTightAdmission.pendingSeconds);
  for (std::size_t index = 0; index < kTightAdmission.stalePerAddress; ++index) {
    EXPECT_LT(SecondsUntilClosed(silent[index]), 2.0) << "a connection that never upgrades stays open";
  }
  // And the slots they held are free again.
  auto browser = ConnectBrowser();
  Send(*browser, HelloMessage{kRoomProtocolVersion, "1.0", "page"});
  EXPECT_TRUE(Is<WelcomeMessage>(Read(*browser)));
}

}  // namespace
}  // namespace tarvolo
