/*
 * Keeps one best score for each board and player in SQLite and lists them on an overlay screen.
 * Activate opens the database, SignIn succeeds only with it open and a player name set, and
 * ReportScore writes only after that; ShowLeaderboard needs no sign-in. The methods share one
 * database handle, which stays null until a file has opened and passed its check. Callbacks run
 * before the method that takes them returns.
 */
#include "services/sqlite_leaderboards.h"

#include <sqlite3.h>

#include <system_error>

#include <spdlog/spdlog.h>

#include "engine/file_quarantine.h"
#include "engine/sqlite_statement.h"
#include "engine/sqlite_store.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// The primary key on board and player is what the conflict clause of kKeepBest relies on. WAL mode
// puts -wal and -shm files beside the database, which Activate has to deal with when an opening
// fails.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL;"
    "CREATE TABLE IF NOT EXISTS scores (board TEXT NOT NULL, player TEXT NOT NULL, score INTEGER NOT NULL,"
    " PRIMARY KEY (board, player)) WITHOUT ROWID;";
// With 500 stored, a report of 300 leaves 500 and one of 800 makes it 800. The statement succeeds
// either way, so ReportScore answers true for a lower score too.
constexpr const char* kKeepBest =
    "INSERT INTO scores (board, player, score) VALUES (?1, ?2, ?3)"
    " ON CONFLICT (board, player) DO UPDATE SET score = max(score, excluded.score)";
// The player's name as second key gives equal scores a fixed order from one showing to the next.
constexpr const char* kTop = "SELECT player, score FROM scores WHERE board = ?1 ORDER BY score DESC, player LIMIT ?2";
constexpr int kBusyTimeoutMilliseconds = 1000;

// Nullptr when the file cannot be used: `unreadable` tells whether its content is to blame
// (not a database, damaged pages) rather than access to it.
sqlite3* OpenBoards(const std::filesystem::path& file, bool& unreadable) {
  sqlite3* database = nullptr;
  // SQLite reads the content only on first use, so a file that is not a database can pass this
  // call and fail in the setup below.
  int code = sqlite3_open(file.c_str(), &database);
  if (code == SQLITE_OK) code = sqlite3_exec(database, kSetup, nullptr, nullptr, nullptr);
  std::string verdict;
  if (code == SQLITE_OK) {
    // A sound database answers with the single row "ok", a damaged one with descriptions of its
    // problems. A check that gives no row leaves the verdict empty, which counts as failed.
    sqlite3_exec(database, "PRAGMA quick_check", [](void* out, int, char** values, char**) {
      *static_cast<std::string*>(out) = values[0] ? values[0] : "";
      // Anything but 0 would abort the query.
      return 0;
    }, &verdict, nullptr);
  }
  if (code == SQLITE_OK && verdict == "ok") {
    sqlite3_busy_timeout(database, kBusyTimeoutMilliseconds);
    return database;
  }
  // A failed check leaves no error code of its own, so it is counted as corruption. The mask
  // strips the extended part of a code: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = (code == SQLITE_OK ? SQLITE_CORRUPT : sqlite3_errcode(database)) & 0xff;
  // Codes such as SQLITE_CANTOPEN and SQLITE_BUSY leave this false, so a file that is merely out
  // of reach is not moved aside.
  unreadable = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
               primary == SQLITE_ERROR;
  spdlog::warn("leaderboards: cannot open {}: {}", file.string(),
               code == SQLITE_OK ? "it fails its integrity check" : database ? sqlite3_errmsg(database) : "no memory");
  // SQLite usually hands out a handle even when opening fails, and it has to be closed. This comes
  // after the warning because the message belongs to the handle; closing null does nothing.
  sqlite3_close(database);
  return nullptr;
}

}  // namespace

SqliteLeaderboards::SqliteLeaderboards(Engine& engine, std::filesystem::path file, const Settings& settings)
    : engine_(engine), file_(std::move(file)), settings_(settings) {}

SqliteLeaderboards::~SqliteLeaderboards() { sqlite3_close(database_); }

// A damaged database is moved aside like the profile store, and the boards start afresh.
void SqliteLeaderboards::Activate() {
  if (database_) return;
  std::error_code ignored;
  if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ignored);
  bool unreadable = false;
  const WalCompanions companions(file_);
  database_ = OpenBoards(file_, unreadable);
  // The second attempt is made only when the move gave a result, as otherwise it would meet the
  // same damaged file. The -wal and -shm files go along, so that an old log is not left beside the
  // new database.
  if (!database_ && unreadable && !MoveAside(file_, "is not a readable leaderboards database", {"-wal", "-shm"}).empty()) {
    database_ = OpenBoards(file_, unreadable);
  }
  if (database_) return;
  companions.RemoveTheOnesMadeSince();
  spdlog::error("leaderboards: {} cannot be used: the boards are off for this run", file_.string());
}

void SqliteLeaderboards::SignIn(std::function<void(bool, std::string)> done) {
  // A true signedIn_ implies an open database, which is why ReportScore uses the handle without
  // checking it.
  signedIn_ = database_ != nullptr && !settings_.playerName.empty();
  if (!signedIn_) {
    spdlog::info("leaderboards: {}", database_ ? "no player name in the settings" : "the boards are not open");
  }
  if (done) done(signedIn_, signedIn_ ? settings_.playerName : std::string());
}

void SqliteLeaderboards::ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool)> done) {
  bool kept = false;
  if (signedIn_) {
    SqliteStatement statement = PrepareSqlite(database_, kKeepBest, "leaderboards");
    if (statement) {
      BindSqliteText(statement.get(), 1, boardId);
      BindSqliteText(statement.get(), 2, settings_.playerName);
      sqlite3_bind_int64(statement.get(), 3, score);
      // An insert returns no rows, so SQLITE_DONE is its success; any other code means the score
      // was not stored.
      kept = sqlite3_step(statement.get()) == SQLITE_DONE;
      if (!kept) spdlog::warn("leaderboards: score not kept: {}", sqlite3_errmsg(database_));
    }
  }
  if (done) done(kept);
}

std::vector<BoardScore> SqliteLeaderboards::TopScores(std::string_view boardId, int count) const {
  std::vector<BoardScore> scores;
  if (!database_) return scores;
  SqliteStatement statement = PrepareSqlite(database_, kTop, "leaderboards");
  if (!statement) return scores;
  BindSqliteText(statement.get(), 1, boardId);
  // SQLite takes a negative limit as no limit at all.
  sqlite3_bind_int(statement.get(), 2, count);
  while (sqlite3_step(statement.get()) == SQLITE_ROW) {
    const auto* player = reinterpret_cast<const char*>(sqlite3_column_text(statement.get(), 0));
    scores.push_back({player ? player : "", sqlite3_column_int64(statement.get(), 1)});
  }
  return scores;
}

void SqliteLeaderboards::ShowLeaderboard(std::string_view boardId) {
  // A screen still open is closed first, so showing boards one after another does not stack them.
  if (LeaderboardScreen* open = screen_.Get()) open->OnClickClose();
  screen_ = Handle<LeaderboardScreen>(LeaderboardScreen::Open(
      engine_, GameMaster::TranslateLanguage(TitleOf(boardId)), TopScores(boardId, kShownScores),
      signedIn_ ? settings_.playerName : std::string()));
}

// Compares with the identifiers in the settings, not the built-in ones, so a board keeps its title
// when its identifier is changed there. ShowLeaderboard passes the result through translation, an
// unknown board's identifier included.
std::string SqliteLeaderboards::TitleOf(std::string_view boardId) const {
  if (boardId == settings_.leaderboardBestScore) return "LEADERBOARD_BEST_SCORE";
  if (boardId == settings_.leaderboardTopLevel) return "LEADERBOARD_TOP_LEVEL";
  if (boardId == settings_.leaderboardTopDuel) return "LEADERBOARD_TOP_DUEL";
  return std::string(boardId);
}

}  // namespace tarvolo
