// The desktop's remote configuration: a JSON object of key -> value fetched with libcurl
// from the settings' URL (file://, http:// or https://). Fetches run on a worker thread and
// complete there. A fetched document is kept in a cache file with its fetch time, so a fetch
// within the cache expiration, in this run or a later one, is answered from it.
//
// Threads: the operations are called on the main thread; a fetch's worker writes the fetched
// values, the last fetch status and the cache file. Both sides go through `mutex_`.
#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "services/remote_config_service.h"

namespace tarvolo {

class Engine;

class CurlRemoteConfig : public RemoteConfigService {
 public:
  /// The largest document accepted; remote configuration is a handful of numbers.
  static constexpr std::size_t kMaxDocumentBytes = 64 * 1024;

  /// `engine` gives the clock that dates fetches; `cacheFile` keeps the last fetched document.
  CurlRemoteConfig(Engine& engine, std::string url, std::filesystem::path cacheFile);
  /// Cancels a running fetch (its completion still runs, on the worker, as cancelled) and
  /// waits for the worker.
  ~CurlRemoteConfig() override;
  CurlRemoteConfig(const CurlRemoteConfig&) = delete;
  CurlRemoteConfig& operator=(const CurlRemoteConfig&) = delete;

  /// Available when a URL of a supported kind is configured and libcurl starts; answers at once.
  void CheckAndFixDependencies(std::function<void(DependencyStatus)> done) override;
  void SetDefaults(const std::map<std::string, std::int64_t>& defaults) override;
  /// Answers from the cache when the last fetch is younger than `cacheExpiration`; otherwise
  /// starts a worker. A fetch asked for while one runs is answered as cancelled.
  void Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done) override;
  LastFetchStatus lastFetchStatus() const override;
  void ActivateFetched() override;
  std::string GetValue(std::string_view key) const override;

 private:
  using Values = std::map<std::string, std::string, std::less<>>;
  struct Document {
    Values values;
    std::int64_t fetchedAt = 0;  ///< clock seconds
  };

  void RunFetch(std::int64_t startedAt, std::function<void(FetchOutcome)> done);
  void LoadCache();
  void SaveCache(const Document& document) const;

  Engine& engine_;
  const std::string url_;
  const std::filesystem::path cacheFile_;

  mutable std::mutex mutex_;
  Values defaults_;
  Values active_;
  std::optional<Document> fetched_;
  LastFetchStatus lastFetchStatus_ = LastFetchStatus::Pending;

  std::thread worker_;
  std::atomic<bool> fetching_ = false;
  std::atomic<bool> cancel_ = false;
};

}  // namespace tarvolo
