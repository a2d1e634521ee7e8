/*
 * A worker thread exchanges scores with the room server, so reporting a score or opening a board
 * does not wait for the network. A report goes to the local board and into inbox_; the worker
 * hands it to sync_, syncs, and copies the standings to fetched_. ShowLeaderboard draws from
 * fetched_ and falls back to the local board. mutex_ guards inbox_, fetched_ and stopping_, while
 * sync_ belongs to the worker once it runs.
 */
#include "services/server_leaderboards.h"

#include <chrono>

#include "engine/object.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {
// The server is asked again this often while scores wait or it has not been reached.
constexpr auto kRetryInterval = std::chrono::seconds(30);
constexpr int kAnswerTimeoutMs = 2000;
}  // namespace

// With 10 rows shown, a player ranked 40 and five entries around them, the neighbourhood is 5, so
// ranks 1 to 5 come first and the five neighbours follow. A player ranked 10 or better, or with no
// rank (0 or less), gets the plain top 10.
std::vector<BoardScore> ScreenRowsOf(const BoardMessage& board, std::size_t shown) {
  std::vector<BoardScore> rows;
  const std::size_t neighbourhood = std::min(board.around.size(), shown / 2);
  const bool playerInTop = board.playerRank <= 0 || static_cast<std::size_t>(board.playerRank) <= shown;
  const std::size_t topRows = playerInTop ? shown : shown - neighbourhood;
  for (const BoardEntry& entry : board.top) {
    if (rows.size() == topRows) break;
    rows.push_back({entry.name, entry.score, entry.rank});
  }
  if (playerInTop) return rows;
  for (const BoardEntry& entry : board.around) {
    if (rows.size() == shown) break;
    // Ranks up to topRows are on the screen already and would otherwise appear twice.
    if (static_cast<std::size_t>(entry.rank) > topRows) rows.push_back({entry.name, entry.score, entry.rank});
  }
  return rows;
}

ServerLeaderboards::ServerLeaderboards(Engine& engine, const std::filesystem::path& dataDir, const Settings& settings)
    : engine_(engine),
      settings_(settings),
      local_(engine, dataDir / kLeaderboardsFileName, settings),
      sync_(dataDir / kBoardAccountFileName, settings.playerName, TARVOLO_VERSION) {}

ServerLeaderboards::~ServerLeaderboards() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the worker cannot test the flag, miss the notify and then sleep out
    // its full interval.
    stopping_ = true;
  }
  wake_.notify_all();
  // The worker uses this object's members, so it must end before they are destroyed.
  if (worker_.joinable()) worker_.join();
}

void ServerLeaderboards::Activate() {
  local_.Activate();
  // Without a name there is nobody to sign in to the server as.
  if (!worker_.joinable() && !settings_.playerName.empty()) worker_ = std::thread([this] { Work(); });
}

void ServerLeaderboards::SignIn(std::function<void(bool, std::string)> done) { local_.SignIn(std::move(done)); }

void ServerLeaderboards::ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool)> done) {
  // The caller's answer comes from the local board; the outcome of the server exchange is not
  // passed back.
  local_.ReportScore(boardId, score, std::move(done));
  const std::optional<std::int32_t> kind = KindOf(boardId);
  // The inbox holds 32-bit scores, so one above 2147483647 stays on the local board only.
  if (!kind || !signedIn() || score < 0 || score > INT32_MAX) return;
  {
    std::lock_guard lock(mutex_);
    inbox_.emplace_back(*kind, static_cast<std::int32_t>(score));
  }
  wake_.notify_all();
}

void ServerLeaderboards::Work() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    std::vector<std::pair<std::int32_t, std::int32_t>> scores = std::move(inbox_);
    inbox_.clear();
    // Released for the whole exchange: the stop check passed to Sync locks the same mutex and
    // would deadlock, and ReportScore would have to wait.
    lock.unlock();
    for (auto [board, score] : scores) sync_.Keep(board, score);
    const bool reached = sync_.Sync(settings_.roomServerHost, settings_.roomServerPort, kAnswerTimeoutMs, [this] {
      std::lock_guard stopLock(mutex_);
      return stopping_;
    });
    lock.lock();
    // A failed attempt leaves fetched_ alone, so the last standings received are still shown.
    if (reached) {
      for (std::int32_t board = 0; board < kBoardKinds; ++board) {
        if (const auto& standings = sync_.standings(board)) fetched_[board] = *standings;
      }
    }
    // The condition is tested before sleeping, so a score reported during the sync starts another
    // pass at once.
    wake_.wait_for(lock, kRetryInterval, [this] { return stopping_ || !inbox_.empty(); });
  }
}

void ServerLeaderboards::ShowLeaderboard(std::string_view boardId) {
  // Copied out under the lock, so the screen is built without holding up the worker.
  std::optional<BoardMessage> board;
  if (const std::optional<std::int32_t> kind = KindOf(boardId)) {
    std::lock_guard lock(mutex_);
    if (auto found = fetched_.find(*kind); found != fetched_.end()) board = found->second;
  }
  if (!board) {
    local_.ShowLeaderboard(boardId);
    return;
  }
  // KindOf has a value here, because `board` is filled only for a known id.
  const std::string title = *KindOf(boardId) == static_cast<std::int32_t>(BoardKind::BestScore) ? "LEADERBOARD_BEST_SCORE"
                            : *KindOf(boardId) == static_cast<std::int32_t>(BoardKind::TopLevel) ? "LEADERBOARD_TOP_LEVEL"
                                                                                                 : "LEADERBOARD_TOP_DUEL";
  LeaderboardScreen::Open(engine_, GameMaster::TranslateLanguage(title), ScreenRowsOf(*board, SqliteLeaderboards::kShownScores),
                          signedIn() ? settings_.playerName : std::string());
}

std::optional<std::int32_t> ServerLeaderboards::KindOf(std::string_view boardId) const {
  if (boardId == settings_.leaderboardBestScore) return static_cast<std::int32_t>(BoardKind::BestScore);
  if (boardId == settings_.leaderboardTopLevel) return static_cast<std::int32_t>(BoardKind::TopLevel);
  if (boardId == settings_.leaderboardTopDuel) return static_cast<std::int32_t>(BoardKind::TopDuel);
  return std::nullopt;
}

}  // namespace tarvolo
