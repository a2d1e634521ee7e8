#include <enet/enet.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "server/enet_room_host.h"
#include "services/board_sync.h"
#include "support/server_process.h"

namespace tarvolo {
namespace {

constexpr std::int32_t kBest = static_cast<std::int32_t>(BoardKind::BestScore);
constexpr std::int32_t kLevel = static_cast<std::int32_t>(BoardKind::TopLevel);

// A loopback UDP port nobody listens on: bound once to learn a free one, then let go.
std::uint16_t SilentPort() {
  EXPECT_TRUE(InitializeEnet());
  ENetAddress address{};
  enet_address_set_host(&address, "127.0.0.1");
  address.port = 0;
  ENetHost* host = enet_host_create(&address, 1, 2, 0, 0);
  EXPECT_NE(host, nullptr);
  const std::uint16_t port = host->address.port;
  enet_host_destroy(host);
  return port;
}

TEST(BoardSync, PendingScoresReachTheServerOnceItAnswersAgain) {
  std::string folder = (std::filesystem::temp_directory_path() / "tarvolo-sync-XXXXXX").string();
  ASSERT_NE(mkdtemp(folder.data()), nullptr);
  const std::filesystem::path account = std::filesystem::path(folder) / kBoardAccountFileName;
  {
    BoardSync sync(account, "roamer", "1");
    sync.Keep(kBest, 700);
    sync.Keep(kBest, 300);  // not a best: the pending 700 stays
    sync.Keep(kLevel, 12);
    EXPECT_FALSE(sync.Sync("127.0.0.1", SilentPort(), 300));
  }
  // A later run of the game still has them, and sends them when the server is there.
  BoardSync sync(account, "roamer", "1");
  EXPECT_EQ(sync.pending(), (std::map<std::int32_t, std::int32_t>{{kBest, 700}, {kLevel, 12}}));
  testing::ServerProcess server(TARVOLO_SERVER_BINARY);
  const std::uint16_t port = server.WaitForPort();
  ASSERT_NE(port, 0);
  ASSERT_TRUE(sync.Sync("127.0.0.1", port, 5000));
  EXPECT_TRUE(sync.pending().empty());
  ASSERT_GT(sync.playerId(), 0);
  for (auto [board, score] : {std::pair{kBest, 700}, std::pair{kLevel, 12}}) {
    const std::optional<BoardMessage>& standings = sync.standings(board);
    ASSERT_TRUE(standings);
    ASSERT_EQ(standings->top.size(), 1u);
    EXPECT_EQ(standings->top[0].name, "roamer");
    EXPECT_EQ(standings->top[0].score, score);
    EXPECT_EQ(standings->playerRank, 1);
  }
  // The next run keeps its player and counter: a new best is taken, as the same player.
  BoardSync again(account, "roamer", "1");
  again.Keep(kBest, 900);
  ASSERT_TRUE(again.Sync("127.0.0.1", port, 5000));
  EXPECT_EQ(again.playerId(), sync.playerId());
  EXPECT_EQ(again.standings(kBest)->top.at(0).score, 900);
  EXPECT_EQ(std::filesystem::status(account).permissions() & std::filesystem::perms::others_read,
            std::filesystem::perms::none);
  EXPECT_EQ(server.Terminate(), 0);
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tarvolo
