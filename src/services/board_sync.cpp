/*
 * Keeps best scores in a local file until the server has judged them. Keep records a score, and
 * Sync connects, signs in if there is no account, posts what is pending through SendPending and
 * then fetches the standings. The account, the counter and the pending scores change together with
 * the file: each step that alters them calls Save, so a later run resumes from the last step
 * taken.
 */
#include "services/board_sync.h"

#include <system_error>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "server/board_client.h"
#include "services/atomic_file.h"
#include "services/kept_json.h"

namespace tarvolo {

namespace {
bool IsBoard(std::int32_t board) { return board >= 0 && board < kBoardKinds; }
}  // namespace

BoardSync::BoardSync(std::filesystem::path file, std::string nickname, std::string gameVersion)
    : file_(std::move(file)), nickname_(std::move(nickname)), gameVersion_(std::move(gameVersion)) {
  Load();
}

// A hand-edited or damaged file costs at most the pending scores: the player signs in anew.
void BoardSync::Load() {
  std::optional<nlohmann::json> kept = ReadKeptJson(file_);
  if (!kept || !kept->is_object()) return;
  std::int64_t id = 0, counter = 0;
  std::string secret;
  // The account is taken whole or not at all. The counter must be below INT32_MAX because the next
  // post adds one to it before use.
  if (ReadField(*kept, "player_id", id) && ReadField(*kept, "secret", secret) && ReadField(*kept, "counter", counter) &&
      id > 0 && id <= INT32_MAX && !secret.empty() && counter >= 0 && counter < INT32_MAX) {
    player_ = PlayerCredentials{static_cast<std::int32_t>(id), std::move(secret)};
    counter_ = static_cast<std::int32_t>(counter);
  }
  const auto pending = kept->find("pending");
  if (pending == kept->end() || !pending->is_object()) return;
  for (const auto& [board, score] : pending->items()) {
    std::int32_t number = -1;
    try {
      number = std::stoi(board);
    } catch (const std::exception&) {
      continue;
    }
    // Each entry is judged alone, so an unknown board or a score outside 0 to INT32_MAX is dropped
    // and the others stay.
    if (IsBoard(number) && score.is_number_integer() && score.get<std::int64_t>() >= 0 &&
        score.get<std::int64_t>() <= INT32_MAX)
      pending_[number] = score.get<std::int32_t>();
  }
}

void BoardSync::Save() const {
  nlohmann::json kept = nlohmann::json::object();
  if (player_) {
    kept["player_id"] = player_->playerId;
    kept["secret"] = player_->secret;
    kept["counter"] = counter_;
  }
  nlohmann::json pending = nlohmann::json::object();
  for (const auto& [board, score] : pending_) pending[std::to_string(board)] = score;
  kept["pending"] = std::move(pending);
  if (!WriteFileAtomically(file_, kept.dump())) {
    spdlog::warn("leaderboards: cannot keep the account file {}", file_.string());
    return;
  }
  // The secret is the player's proof: nobody else on the machine reads it.
  std::error_code ignored;
  std::filesystem::permissions(file_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               ignored);
}

void BoardSync::Keep(std::int32_t board, std::int32_t score) {
  if (!IsBoard(board) || score < 0) return;
  // With 120 pending, a 90 or another 120 changes nothing and writes no file, while 150 replaces
  // it.
  auto [entry, added] = pending_.try_emplace(board, score);
  if (!added && entry->second >= score) return;
  entry->second = score;
  Save();
}

bool BoardSync::Sync(const std::string& host, std::uint16_t port, int timeoutMs, std::function<bool()> cancelled) {
  BoardClient client;
  client.SetCancel(std::move(cancelled));
  if (!client.Connect(host, port, gameVersion_, timeoutMs)) return false;
  if (!player_) {
    player_ = client.SignIn(nickname_);
    if (!player_) return false;
    // The counter belongs to the account, so a new player starts again from 0 and the first post
    // carries 1.
    counter_ = 0;
    Save();
    spdlog::info("leaderboards: signed in to the server as player {}", player_->playerId);
  }
  // Walks a copy, because SendPending erases the board from pending_ while the loop runs.
  for (auto [board, score] : std::map(pending_)) {
    if (!SendPending(client, board, score)) return false;
  }
  for (std::int32_t board = 0; board < kBoardKinds; ++board) {
    // A board that could not be fetched keeps its earlier standings, and Sync still answers true.
    if (auto standings = client.Standings(board, player_->playerId)) standings_[board] = std::move(*standings);
  }
  return true;
}

bool BoardSync::SendPending(BoardClient& client, std::int32_t board, std::int32_t score) {
  // With 7 in the file, 8 is saved and then sent. If the run dies before the verdict, the next
  // post uses 9 and never repeats 8.
  ++counter_;
  Save();  // a counter once signed is spent, whatever becomes of the post
  std::optional<ScorePostedMessage> verdict = client.Post(*player_, board, score, counter_);
  if (!verdict) return false;
  // These refusals concern the moment and not the score, so it stays pending and Sync stops here,
  // leaving the remaining boards for another call.
  if (verdict->reason == ReasonOf(PostVerdict::TooMany) || verdict->reason == ReasonOf(PostVerdict::Unavailable))
    return false;
  if (verdict->reason == ReasonOf(PostVerdict::UnknownPlayer)) {
    // The server no longer knows us: sign in afresh next time, the score still pending.
    player_.reset();
    Save();
    return false;
  }
  if (!verdict->accepted) spdlog::warn("leaderboards: the server refused a score: {}", verdict->reason);
  // Taken, or refused for good (a score no retry makes acceptable).
  pending_.erase(board);
  Save();
  return true;
}

}  // namespace tarvolo
