/*
 * Checks the score boards at three levels: a store in memory called directly, a RoomServer driven
 * by encoded messages and a hand-turned clock, and a real server process reached over loopback. In
 * each, a player first registers or signs in to get an id and a secret, and SignedPost turns these
 * into a post with a proof. A post is refused when its counter is not newer than the last one
 * taken, so the numbers given to SignedPost matter as much as the scores. The last test keeps its
 * boards in a file, which a second process then opens.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "server/board_client.h"
#include "server/board_store.h"
#include "server/room_server.h"
#include "server/score_proof.h"
#include "support/server_process.h"

namespace tarvolo {
namespace {

constexpr std::int32_t kBest = static_cast<std::int32_t>(BoardKind::BestScore);
constexpr std::int32_t kLevel = static_cast<std::int32_t>(BoardKind::TopLevel);
constexpr std::int32_t kDuel = static_cast<std::int32_t>(BoardKind::TopDuel);

// The proof is computed from the same values that go into the message, so a test that changes a
// field afterwards holds a post whose proof no longer fits.
PostScoreMessage SignedPost(const PlayerCredentials& player, std::int32_t board, std::int32_t score,
                            std::int32_t counter) {
  return {player.playerId, board, score, counter, ScoreProof(player.secret, player.playerId, board, score, counter)};
}

std::filesystem::path TempBoardsFile() {
  // mkdtemp writes the real name over the six X's, so the string has to be writable and names the
  // new folder afterwards. The caller removes that folder through the file's parent_path().
  std::string folder = (std::filesystem::temp_directory_path() / "tarvolo-boards-XXXXXX").string();
  EXPECT_NE(mkdtemp(folder.data()), nullptr);
  return std::filesystem::path(folder) / "boards.db";
}

TEST(BoardStore, RefusesPostsForOthersReplaysAndScoresOutOfReach) {
  std::unique_ptr<BoardStore> store = BoardStore::Open(":memory:");
  ASSERT_TRUE(store);
  const PlayerCredentials alice = *store->Register("alice");
  const PlayerCredentials bob = *store->Register("bob");
  ASSERT_NE(alice.secret, bob.secret);
  // Sets the mark for the cases below: counter 5 is now used, so 5 and 4 are replays, while 6 and
  // up are fresh and must be refused for another reason.
  ASSERT_EQ(store->Post(SignedPost(alice, kBest, 500, 5)), PostVerdict::Accepted);

  PostScoreMessage asBob = SignedPost(alice, kBest, 900, 6);
  asBob.playerId = bob.playerId;  // alice's secret, bob's name
  PostScoreMessage tampered = SignedPost(alice, kBest, 900, 7);
  // The proof was made for 900, so raising the score by a single point is enough to break it.
  tampered.score = 901;
  const BoardBounds bounds;
  struct Case {
    const char* what;
    PostScoreMessage post;
    PostVerdict verdict;
  };
  // Each post is meant to fail for one reason only. Id 999, for example, has a proof built for
  // 999, so what is wrong is that nobody registered under it. The bounds are tried at one above
  // the highest value, and kBoardKinds is itself used as a board number that must be refused.
  const Case cases[] = {
      {"another player's id", asBob, PostVerdict::BadProof},
      {"a changed score", tampered, PostVerdict::BadProof},
      {"no such player", SignedPost({999, alice.secret}, kBest, 10, 1), PostVerdict::UnknownPlayer},
      {"the same post again", SignedPost(alice, kBest, 500, 5), PostVerdict::Replayed},
      {"an older counter", SignedPost(alice, kBest, 600, 4), PostVerdict::Replayed},
      {"over a level's best", SignedPost(alice, kBest, bounds.highest[kBest] + 1, 8), PostVerdict::Impossible},
      {"past the campaign", SignedPost(alice, kLevel, bounds.highest[kLevel] + 1, 9), PostVerdict::Impossible},
      {"over a duel's best", SignedPost(alice, kDuel, bounds.highest[kDuel] + 1, 10), PostVerdict::Impossible},
      {"a negative score", SignedPost(alice, kBest, -1, 11), PostVerdict::Impossible},
      {"no such board", SignedPost(alice, kBoardKinds, 1, 12), PostVerdict::Impossible},
  };
  for (const Case& c : cases) EXPECT_EQ(store->Post(c.post), c.verdict) << c.what;

  // Only the first accepted post may show, so the refused ones left no entry on this board and did
  // not change the 500.
  BoardMessage board = store->Standings(kBest, bob.playerId);
  ASSERT_EQ(board.top.size(), 1u);
  EXPECT_EQ(board.top[0].name, "alice");
  EXPECT_EQ(board.top[0].score, 500);
  EXPECT_EQ(board.playerRank, 0);  // bob has no entry
}

TEST(BoardStore, KeepsEachPlayersBestAndRanksThemWithTheirNeighbours) {
  std::unique_ptr<BoardStore> store = BoardStore::Open(":memory:");
  ASSERT_TRUE(store);
  std::vector<PlayerCredentials> players;
  // 120 players: player i scores 10 * i, so the last is first.
  for (int i = 0; i < 120; ++i) {
    players.push_back(*store->Register("p" + std::to_string(i)));
    ASSERT_EQ(store->Post(SignedPost(players.back(), kLevel, 10 * i, 1)), PostVerdict::Accepted);
  }
  // A lower score later does not replace the best; an equal score ranks behind who came first.
  ASSERT_EQ(store->Post(SignedPost(players[119], kLevel, 3, 2)), PostVerdict::Accepted);
  // Scores 600, the same as p60, but posts later, which makes the order between equals visible.
  const PlayerCredentials late = *store->Register("late");
  ASSERT_EQ(store->Post(SignedPost(late, kLevel, 10 * 60, 1)), PostVerdict::Accepted);

  BoardMessage board = store->Standings(kLevel, late.playerId);
  ASSERT_EQ(board.top.size(), static_cast<std::size_t>(kBoardTopCount));
  EXPECT_EQ(board.top.front().name, "p119");
  // Still 1190 after the later post of 3, which was accepted yet did not replace the best.
  EXPECT_EQ(board.top.front().score, 1190);
  EXPECT_EQ(board.top.front().rank, 1);
  EXPECT_EQ(board.top.back().rank, kBoardTopCount);
  // 59 players above 600, then p60 (600, earlier), then late.
  EXPECT_EQ(board.playerRank, 61);
  ASSERT_EQ(board.around.size(), static_cast<std::size_t>(2 * kBoardNeighbours + 1));
  std::vector<std::string> names;
  for (const BoardEntry& entry : board.around) names.push_back(entry.name);
  // The player stands in the middle with two neighbours on each side. Player i from p61 up has
  // rank 120 - i, so p61 is at 59, p60 at 60 and late at 61.
  EXPECT_EQ(names, (std::vector<std::string>{"p61", "p60", "late", "p59", "p58"}));
  EXPECT_EQ(board.around.front().rank, 59);

  // The last player sees only those above it.
  BoardMessage last = store->Standings(kLevel, players[0].playerId);
  // There are 121 players with late, and p0 scored 0. Nobody is below, so the list holds the two
  // above and p0 itself.
  EXPECT_EQ(last.playerRank, 121);
  EXPECT_EQ(last.around.size(), static_cast<std::size_t>(kBoardNeighbours + 1));
}

TEST(BoardsOnTheRoomServer, PostsAreRateLimitedPerConnectionAndSignInIsOnce) {
  std::unique_ptr<BoardStore> store = BoardStore::Open(":memory:");
  std::vector<ServerMessage> answers;
  // The server reads the time through a lambda that refers to this variable, so adding to it moves
  // the server's clock without waiting.
  double now = 0;
  ServerCaps caps;
  caps.postsPerMinute = 3;
  RoomServer server([&](ConnectionId, Channel, std::vector<std::uint8_t> bytes) {
    answers.push_back(*DecodeServerMessage(bytes));
  }, {}, [&] { return now; }, caps);
  server.ServeBoards(store.get());
  server.OnConnected(1);
  server.OnMessage(1, Encode(ClientMessage{HelloMessage{kRoomProtocolVersion, "1", "ann"}}));
  server.OnMessage(1, Encode(ClientMessage{SignInMessage{"ann"}}));
  ASSERT_TRUE(std::holds_alternative<SignedInMessage>(answers.back()));
  const auto signedIn = std::get<SignedInMessage>(answers.back());
  // Another name makes no difference: the connection has already signed in.
  server.OnMessage(1, Encode(ClientMessage{SignInMessage{"ann again"}}));
  EXPECT_TRUE(std::holds_alternative<RefusedMessage>(answers.back()));

  const PlayerCredentials ann{signedIn.playerId, signedIn.secret};
  // Uses one number as both score and counter, so no post is a replay and a refusal must come from
  // the rate. std::get throws if the last answer is of another kind.
  auto post = [&](std::int32_t counter) {
    server.OnMessage(1, Encode(ClientMessage{SignedPost(ann, kDuel, counter, counter)}));
    return std::get<ScorePostedMessage>(answers.back()).accepted;
  };
  // && runs the posts from left to right and stops at the first refusal, so the counters go out in
  // rising order.
  EXPECT_TRUE(post(1) && post(2) && post(3));
  EXPECT_FALSE(post(4));
  EXPECT_EQ(std::get<ScorePostedMessage>(answers.back()).reason, ReasonOf(PostVerdict::TooMany));
  // Just over a minute, so the three earlier posts no longer count against the limit.
  now += 61;
  EXPECT_TRUE(post(5));
}

TEST(BoardsOnTheRoomServer, ThePlayersBestOutlivesARestartOfTheServerProcess) {
  const std::filesystem::path file = TempBoardsFile();
  PlayerCredentials player;
  {
    // The block ends the first process and its client before the second process opens the same
    // file.
    testing::ServerProcess server(TARVOLO_SERVER_BINARY, {"--boards", file.string()});
    const std::uint16_t port = server.WaitForPort();
    ASSERT_NE(port, 0);
    BoardClient client;
    ASSERT_TRUE(client.Connect("127.0.0.1", port, "1", 5000));
    player = client.SignIn("keeper").value_or(PlayerCredentials{});
    ASSERT_GT(player.playerId, 0);
    EXPECT_TRUE(client.Post(player, kBest, 1234, 1).value_or(ScorePostedMessage{}).accepted);
    // The same bytes heard again are refused, over the wire too.
    auto replay = client.Send(SignedPost(player, kBest, 1234, 1));
    ASSERT_TRUE(replay);
    EXPECT_FALSE(replay->accepted);
    EXPECT_EQ(replay->reason, ReasonOf(PostVerdict::Replayed));
    EXPECT_EQ(server.Terminate(), 0);
  }
  testing::ServerProcess restarted(TARVOLO_SERVER_BINARY, {"--boards", file.string()});
  // Asked again, since the second process need not get the same port.
  const std::uint16_t port = restarted.WaitForPort();
  ASSERT_NE(port, 0);
  BoardClient client;
  ASSERT_TRUE(client.Connect("127.0.0.1", port, "1", 5000));
  // This connection never signs in: the id and secret from the first process are enough for the
  // standings and for the posts below.
  std::optional<BoardMessage> board = client.Standings(kBest, player.playerId);
  ASSERT_TRUE(board);
  ASSERT_EQ(board->top.size(), 1u);
  EXPECT_EQ(board->top[0].name, "keeper");
  EXPECT_EQ(board->top[0].score, 1234);
  EXPECT_EQ(board->playerRank, 1);
  // The counter survived too: the old post is still refused, a newer one taken.
  EXPECT_FALSE(client.Post(player, kBest, 2000, 1).value_or(ScorePostedMessage{0, 0, true, ""}).accepted);
  // The check above falls back to an accepted answer when none arrives, so a lost connection fails
  // it instead of passing for a refusal.
  EXPECT_TRUE(client.Post(player, kBest, 2000, 2).value_or(ScorePostedMessage{}).accepted);
  EXPECT_EQ(restarted.Terminate(), 0);
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace tarvolo
