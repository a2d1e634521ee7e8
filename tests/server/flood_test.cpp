// tarvolo-server under a cheap flood, on a free loopback port: a burst of connection requests
// that are never completed, from forty addresses, and twenty thousand random datagrams. An
// honest pair still connects, meets in a room and exchanges a call, and the server's log
// stays a few lines long.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <thread>

#include "server/enet_room_host.h"
#include "support/room_flood.h"
#include "support/server_process.h"

namespace tarvolo {
namespace {

using testing::Flood;
using testing::HonestClient;

TEST(ServerFlood, AnHonestPairConnectsAndPlaysThroughAFloodAndTheLogStaysShort) {
  ASSERT_TRUE(InitializeEnet());
  testing::ServerProcess server(TARVOLO_SERVER_BINARY);
  const std::uint16_t port = server.WaitForPort();
  ASSERT_NE(port, 0);
  std::thread flood([port] { EXPECT_TRUE(Flood(port)); });
  // The honest pair comes while the flood goes on.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  HonestClient master, guest;
  const std::optional<double> masterConnect = master.Connect(port, "master");
  const std::optional<double> guestConnect = guest.Connect(port, "guest");
  flood.join();
  ASSERT_TRUE(masterConnect && guestConnect) << "an honest client could not connect";
  ::testing::Test::RecordProperty("master_connect_ms", static_cast<int>(*masterConnect * 1000));
  ::testing::Test::RecordProperty("guest_connect_ms", static_cast<int>(*guestConnect * 1000));

  master.Send(CreateRoomMessage{});
  ASSERT_TRUE(master.Receive<JoinedMessage>());
  guest.Send(JoinRandomMessage{});
  ASSERT_TRUE(guest.Receive<JoinedMessage>()) << "the guest found no room";
  master.Send(SendCallMessage{1, 1001, "GunFireBulletOnNetwork", {MethodArg(Vector3(1, 2, 3))}});
  const std::optional<CallMessage> call = guest.Receive<CallMessage>();
  ASSERT_TRUE(call);
  EXPECT_EQ(call->method, "GunFireBulletOnNetwork");

  EXPECT_EQ(server.Terminate(), 0);
  server.WaitForLog(std::regex("shutting down"));
  const std::string& log = server.log();
  const auto lines = std::count(log.begin(), log.end(), '\n');
  EXPECT_LT(lines, 20) << log;
}

}  // namespace
}  // namespace tarvolo
