// The leaderboard service: sign-in of the local player, score posts to boards named by
// their identifiers, and the service's own leaderboard screen.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tarvolo {

class LeaderboardService {
 public:
  virtual ~LeaderboardService() = default;
  /// Switches on the platform's support for the service.
  virtual void Activate() = 0;
  /// Signs the local player in; `done` gets the outcome and the player's display name.
  virtual void SignIn(std::function<void(bool success, std::string displayName)> done) = 0;
  virtual bool signedIn() const = 0;
  virtual void ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool success)> done) = 0;
  virtual void ShowLeaderboard(std::string_view boardId) = 0;
};

}  // namespace tarvolo
