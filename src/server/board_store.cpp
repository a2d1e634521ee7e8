/*
 * Keeps players and their best scores in SQLite and answers rank queries from them. Open prepares
 * the schema before a store exists, so the other methods can count on the tables. Register creates
 * the id and secret that Post later checks each score against, and Post also moves the player's
 * counter forward. Standings only reads. A statement that cannot be prepared or run yields
 * nothing, Unavailable or a partly filled answer, not an exception.
 */
#include "server/board_store.h"

#include <sqlite3.h>

#include <spdlog/spdlog.h>

#include "engine/sqlite_statement.h"
#include "server/score_proof.h"

namespace tarvolo {

namespace {

// Runs at every opening, so each statement must tolerate what is already there. Generated ids
// start at 1, leaving 0 free to mean nobody. The key (board, player) allows one row per player and
// board, which kKeepBest's conflict clause depends on, and the index follows the sort order of
// kRanked.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS players (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT NOT NULL,"
    " secret TEXT NOT NULL, counter INTEGER NOT NULL DEFAULT 0);"
    "CREATE TABLE IF NOT EXISTS scores (board INTEGER NOT NULL, player INTEGER NOT NULL, score INTEGER NOT NULL,"
    " PRIMARY KEY (board, player)) WITHOUT ROWID;"
    "CREATE INDEX IF NOT EXISTS scores_by_rank ON scores (board, score DESC, player);";
constexpr const char* kRegister = "INSERT INTO players (name, secret) VALUES (?1, ?2)";
constexpr const char* kPlayer = "SELECT secret, counter FROM players WHERE id = ?1";
constexpr const char* kAdvanceCounter = "UPDATE players SET counter = ?2 WHERE id = ?1";
// A lower score leaves the row as it was: with 700 kept, a post of 500 stores max(700, 500) = 700
// and still counts as accepted.
constexpr const char* kKeepBest =
    "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (board, player) DO UPDATE SET score = max(score, excluded.score)";
// Equal scores rank by player id: who signed in first stays ahead.
constexpr const char* kRanked =
    "SELECT scores.player, players.name, scores.score FROM scores JOIN players ON players.id = scores.player"
    " WHERE scores.board = ?1 ORDER BY scores.score DESC, scores.player LIMIT ?2 OFFSET ?3";
// The rank is one more than the number of rows ahead, with ties broken as in kRanked. If player 3
// has 900 and players 2 and 5 have 700, player 5 has two rows ahead and ranks 3, while player 2
// ranks 2. A player without a score on the board gives no row.
constexpr const char* kRankOf =
    "SELECT 1 + (SELECT count(*) FROM scores AS other WHERE other.board = mine.board AND"
    " (other.score > mine.score OR (other.score = mine.score AND other.player < mine.player)))"
    " FROM scores AS mine WHERE mine.board = ?1 AND mine.player = ?2";
constexpr int kBusyTimeoutMilliseconds = 1000;

bool IsBoard(std::int32_t board) { return board >= 0 && board < kBoardKinds; }

}  // namespace

std::unique_ptr<BoardStore> BoardStore::Open(const std::filesystem::path& file, BoardBounds bounds) {
  sqlite3* database = nullptr;
  int code = sqlite3_open(file.c_str(), &database);
  if (code == SQLITE_OK) code = sqlite3_exec(database, kSetup, nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) {
    // SQLite usually hands out a handle even when opening fails, so the message is read from it
    // before it is closed. Closing a null handle does nothing.
    spdlog::error("boards: cannot open {}: {}", file.string(), database ? sqlite3_errmsg(database) : "no memory");
    sqlite3_close(database);
    return nullptr;
  }
  sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
  return std::unique_ptr<BoardStore>(new BoardStore(database, bounds));
}

BoardStore::~BoardStore() { sqlite3_close(database_); }

std::optional<PlayerCredentials> BoardStore::Register(std::string_view name) {
  PlayerCredentials credentials{0, NewPlayerSecret()};
  SqliteStatement statement = PrepareSqlite(database_, kRegister, "boards");
  if (!statement) return std::nullopt;
  BindSqliteText(statement.get(), 1, name);
  BindSqliteText(statement.get(), 2, credentials.secret);
  if (sqlite3_step(statement.get()) != SQLITE_DONE) {
    spdlog::warn("boards: no new player: {}", sqlite3_errmsg(database_));
    return std::nullopt;
  }
  // The id column is the table's rowid, and this value is kept per connection, so it must be read
  // before another insert runs on it.
  credentials.playerId = static_cast<std::int32_t>(sqlite3_last_insert_rowid(database_));
  return credentials;
}

PostVerdict BoardStore::Post(const PostScoreMessage& post) {
  SqliteStatement player = PrepareSqlite(database_, kPlayer, "boards");
  if (!player) return PostVerdict::Unavailable;
  sqlite3_bind_int(player.get(), 1, post.playerId);
  if (sqlite3_step(player.get()) != SQLITE_ROW) return PostVerdict::UnknownPlayer;
  const std::string secret = SqliteColumnText(player.get(), 0);
  const std::int64_t lastCounter = sqlite3_column_int64(player.get(), 1);
  // The row is no longer needed. A select left standing on it would hold its read transaction open
  // across the writes below.
  player.reset();

  // The proof is checked before anything is written, so a post made without the player's secret
  // cannot use up that player's counter.
  if (!SameProof(ScoreProof(secret, post.playerId, post.board, post.score, post.counter), post.proof))
    return PostVerdict::BadProof;
  // Counters may skip but not repeat or go back: after 7, both 8 and 12 pass while 7 and 5 do not.
  // A new player starts at 0, so the first post needs at least 1.
  if (post.counter <= lastCounter) return PostVerdict::Replayed;
  // The post is the player's own and new: its counter is spent whatever the score.
  SqliteStatement advance = PrepareSqlite(database_, kAdvanceCounter, "boards");
  if (!advance) return PostVerdict::Unavailable;
  sqlite3_bind_int(advance.get(), 1, post.playerId);
  sqlite3_bind_int(advance.get(), 2, post.counter);
  if (sqlite3_step(advance.get()) != SQLITE_DONE) return PostVerdict::Unavailable;

  // The board number comes from the peer, so IsBoard has to stand first: it keeps the index into
  // the bounds within the array. The bound itself is still allowed; with 100,000 as the highest,
  // 100,001 is refused.
  if (!IsBoard(post.board) || post.score < 0 || post.score > bounds_.highest[post.board]) return PostVerdict::Impossible;
  SqliteStatement keep = PrepareSqlite(database_, kKeepBest, "boards");
  if (!keep) return PostVerdict::Unavailable;
  sqlite3_bind_int(keep.get(), 1, post.board);
  sqlite3_bind_int(keep.get(), 2, post.playerId);
  sqlite3_bind_int(keep.get(), 3, post.score);
  return sqlite3_step(keep.get()) == SQLITE_DONE ? PostVerdict::Accepted : PostVerdict::Unavailable;
}

BoardMessage BoardStore::Standings(std::int32_t board, std::int32_t playerId) {
  // A rank of 0 means no standing, and it stays so for an unknown board, for nobody and for a
  // player without a score there.
  BoardMessage standings{board, {}, 0, {}};
  if (!IsBoard(board)) return standings;
  auto ranked = [&](std::int32_t firstRank, std::int32_t count, std::vector<BoardEntry>& into) {
    SqliteStatement statement = PrepareSqlite(database_, kRanked, "boards");
    if (!statement) return;
    sqlite3_bind_int(statement.get(), 1, board);
    sqlite3_bind_int(statement.get(), 2, count);
    // Ranks start at 1 and offsets at 0. The rank is counted along with the rows, which is right
    // only because kRanked and kRankOf order them alike.
    sqlite3_bind_int(statement.get(), 3, firstRank - 1);
    for (std::int32_t rank = firstRank; sqlite3_step(statement.get()) == SQLITE_ROW; ++rank) {
      into.push_back({rank, sqlite3_column_int(statement.get(), 0), SqliteColumnText(statement.get(), 1),
                      sqlite3_column_int(statement.get(), 2)});
    }
  };
  ranked(1, kBoardTopCount, standings.top);
  if (playerId == 0) return standings;
  SqliteStatement rankOf = PrepareSqlite(database_, kRankOf, "boards");
  if (!rankOf) return standings;
  sqlite3_bind_int(rankOf.get(), 1, board);
  sqlite3_bind_int(rankOf.get(), 2, playerId);
  if (sqlite3_step(rankOf.get()) != SQLITE_ROW) return standings;
  standings.playerRank = sqlite3_column_int(rankOf.get(), 0);
  // The window is cut off at rank 1, and the count follows from the cut. With 2 neighbours, rank 5
  // starts at 3 and takes 5 + 2 - 3 + 1 = 5 rows, while rank 1 starts at 1 and takes 3. Near the
  // bottom the query simply returns fewer.
  const std::int32_t first = std::max(1, standings.playerRank - kBoardNeighbours);
  ranked(first, standings.playerRank + kBoardNeighbours - first + 1, standings.around);
  return standings;
}

}  // namespace tarvolo
