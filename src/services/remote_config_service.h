// The remote configuration service: tuning values that can change without a release. The
// game gives it defaults, fetches and activates remote values, and reads them as text.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace tarvolo {

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableMissing, UnavailableOther };
enum class FetchOutcome { Completed, Canceled, Faulted };
enum class LastFetchStatus { Success, Failure, Pending };

std::string_view ToString(DependencyStatus status);

class RemoteConfigService {
 public:
  virtual ~RemoteConfigService() = default;
  /// Checks, and where it can repairs, what the service needs. `done` may run on a worker
  /// thread.
  virtual void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) = 0;
  virtual void SetDefaults(const std::map<std::string, std::int64_t>& defaults) = 0;
  /// Fetches remote values unless the last fetch is younger than `cacheExpiration`. `done`
  /// may run on a worker thread.
  virtual void Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done) = 0;
  virtual LastFetchStatus lastFetchStatus() const = 0;
  /// Makes the fetched values the current ones.
  virtual void ActivateFetched() = 0;
  /// The current value of `key` as text: its default until fetched values are activated.
  virtual std::string GetValue(std::string_view key) const = 0;
};

inline std::string_view ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

}  // namespace tarvolo
