/*
 * Fetches a JSON document of settings on a worker thread and answers lookups from it. A document
 * passes through two stages: RunFetch or LoadCache puts it in fetched_, and only ActivateFetched
 * copies it to active_, where GetValue looks before it turns to the defaults.
 * CheckAndFixDependencies comes first, since it judges the URL and starts libcurl, which Fetch
 * does not do. The fetching_ flag admits one worker at a time, and cancel_ lets the destructor end
 * a transfer early.
 */
#include "services/curl_remote_config.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/file_quarantine.h"
#include "services/atomic_file.h"
#include "services/kept_json.h"

namespace tarvolo {

namespace {

constexpr std::array<std::string_view, 3> kSchemes = {"file://", "http://", "https://"};
// Both limits are long because curl_easy_setopt takes variadic arguments and reads a long for
// these options. The second covers the whole transfer, connecting included.
constexpr long kConnectTimeoutSeconds = 10;
constexpr long kTransferTimeoutSeconds = 20;

bool HasSupportedScheme(std::string_view url) {
  for (std::string_view scheme : kSchemes) {
    if (url.size() > scheme.size() && url.starts_with(scheme)) return true;
  }
  return false;
}

bool StartCurl() {
  // The static runs the global start once and remembers its result, so a failed start is not tried
  // again.
  static const CURLcode started = curl_global_init(CURL_GLOBAL_DEFAULT);
  return started == CURLE_OK;
}

struct Download {
  std::string body;
  const std::atomic<bool>* cancel = nullptr;
};

std::size_t AppendBody(char* data, std::size_t size, std::size_t count, void* target) {
  auto& download = *static_cast<Download*>(target);
  const std::size_t bytes = size * count;
  // Taking fewer bytes than offered makes libcurl stop with a write error, which RunFetch reports
  // as Faulted. With 60000 bytes held, a piece of 6000 would pass the limit of 65536 and is
  // refused; a document of exactly 65536 still fits.
  if (download.body.size() + bytes > CurlRemoteConfig::kMaxDocumentBytes) return 0;  // ends the transfer
  download.body.append(data, bytes);
  return bytes;
}

int CheckCancel(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A non-zero answer makes libcurl return CURLE_ABORTED_BY_CALLBACK, the one result RunFetch
  // reports as Canceled. The pointer is not checked, so a Download needs its cancel flag set
  // before Get.
  return static_cast<Download*>(target)->cancel->load() ? 1 : 0;
}

CURLcode Get(const std::string& url, Download& download) {
  CURL* curl = curl_easy_init();
  if (!curl) return CURLE_FAILED_INIT;
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "file,http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");  // a redirect never reads a local file
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
  // An HTTP status of 400 or above becomes an error, so a server's error page is never parsed as
  // the document.
  curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // a worker thread must not get signals for timeouts
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kTransferTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "tarvolo/" TARVOLO_VERSION);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, AppendBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
  // Progress reports are off by default, and without them libcurl would not call CheckCancel at
  // all.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckCancel);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &download);
  const CURLcode result = curl_easy_perform(curl);
  curl_easy_cleanup(curl);
  return result;
}

/// The document's values as text: numbers as written, texts as they stand. Nested values
/// are no tuning values and are left out.
std::optional<std::map<std::string, std::string, std::less<>>> ParseValues(const nlohmann::json& document) {
  // Text that is not valid JSON arrives as a discarded value, which is no object either, so it
  // ends here too.
  if (!document.is_object()) return std::nullopt;
  std::map<std::string, std::string, std::less<>> values;
  for (const auto& [key, value] : document.items()) {
    // A text is taken without its quotes, while dump() would keep them; 12 becomes "12" and true
    // becomes "true".
    if (value.is_string()) values[key] = value.get<std::string>();
    else if (value.is_primitive() && !value.is_null()) values[key] = value.dump();
    else spdlog::warn("remote configuration: '{}' is not a plain value and is left out", key);
  }
  return values;
}

}  // namespace

CurlRemoteConfig::CurlRemoteConfig(Engine& engine, std::string url, std::filesystem::path cacheFile)
    : engine_(engine), url_(std::move(url)), cacheFile_(std::move(cacheFile)) {
  LoadCache();
}

CurlRemoteConfig::~CurlRemoteConfig() {
  // The flag must be raised before the join, or the wait could last until the transfer ends or
  // times out. The join itself is needed because the worker uses this object's members, and
  // destroying a joinable thread ends the program.
  cancel_ = true;
  if (worker_.joinable()) worker_.join();
}

void CurlRemoteConfig::CheckAndFixDependencies(std::function<void(DependencyStatus)> done) {
  DependencyStatus status = DependencyStatus::Available;
  if (url_.empty()) {
    spdlog::info("remote configuration: no URL in the settings");
    status = DependencyStatus::UnavailableDisabled;
  } else if (!HasSupportedScheme(url_)) {
    spdlog::warn("remote configuration: '{}' is not a file://, http:// or https:// address", url_);
    status = DependencyStatus::UnavailableOther;
  } else if (!StartCurl()) {
    spdlog::error("remote configuration: libcurl did not start");
    status = DependencyStatus::UnavailableMissing;
  }
  if (done) done(status);
}

void CurlRemoteConfig::SetDefaults(const std::map<std::string, std::int64_t>& defaults) {
  std::lock_guard lock(mutex_);
  // The new defaults replace the old set as a whole; activated values are untouched and still come
  // first.
  defaults_.clear();
  for (const auto& [key, value] : defaults) defaults_[key] = std::to_string(value);
}

void CurlRemoteConfig::Fetch(std::chrono::seconds cacheExpiration, std::function<void(FetchOutcome)> done) {
  if (fetching_) {
    spdlog::info("remote configuration: a fetch is already running");
    if (done) done(FetchOutcome::Canceled);
    return;
  }
  const std::int64_t now = engine_.clock().NowSeconds();
  {
    std::lock_guard lock(mutex_);
    // Fetched at 1000 with an expiration of 3600, the values answer until 4599 and a new fetch
    // starts at 4600. A fetch time later than now, as after the clock was set back, does not count
    // as fresh.
    if (fetched_ && now >= fetched_->fetchedAt && now - fetched_->fetchedAt < cacheExpiration.count()) {
      lastFetchStatus_ = LastFetchStatus::Success;
      spdlog::debug("remote configuration: answered from the values fetched at {}", fetched_->fetchedAt);
    } else {
      lastFetchStatus_ = LastFetchStatus::Pending;
      if (worker_.joinable()) worker_.join();  // the last worker has finished: fetching_ is false
      // Raised before the thread starts: a quick worker could otherwise clear it first, and it
      // would then stay true and block every later fetch.
      fetching_ = true;
      worker_ = std::thread(&CurlRemoteConfig::RunFetch, this, now, std::move(done));
      return;
    }
  }
  // Called once the lock is released, so the completion can call GetValue or ActivateFetched,
  // which take the same mutex.
  if (done) done(FetchOutcome::Completed);
}

void CurlRemoteConfig::RunFetch(std::int64_t startedAt, std::function<void(FetchOutcome)> done) {
  Download download{.body = {}, .cancel = &cancel_};
  const CURLcode result = Get(url_, download);
  FetchOutcome outcome = FetchOutcome::Completed;
  std::optional<Values> values;
  // A cancelled transfer gets its own outcome and no warning, but the stored status below still
  // becomes Failure.
  if (result == CURLE_ABORTED_BY_CALLBACK) {
    outcome = FetchOutcome::Canceled;
  } else if (result != CURLE_OK) {
    spdlog::warn("remote configuration: fetching {} failed: {}", url_, curl_easy_strerror(result));
    outcome = FetchOutcome::Faulted;
  } else if (!(values = ParseValues(nlohmann::json::parse(download.body, nullptr, false)))) {
    spdlog::warn("remote configuration: {} is not a JSON object", url_);
    outcome = FetchOutcome::Faulted;
  }
  {
    std::lock_guard lock(mutex_);
    // A failed fetch leaves fetched_ alone, so an earlier document can still be activated.
    if (values) {
      fetched_ = Document{std::move(*values), startedAt};
      // The document is dated by the start of its fetch. If the cache file cannot be written, the
      // values still serve this run from memory.
      SaveCache(*fetched_);
      lastFetchStatus_ = LastFetchStatus::Success;
    } else {
      lastFetchStatus_ = LastFetchStatus::Failure;
    }
  }
  // Cleared after the result is stored, so whoever sees no fetch running also finds the new status
  // and values.
  fetching_ = false;
  if (done) done(outcome);
}

LastFetchStatus CurlRemoteConfig::lastFetchStatus() const {
  std::lock_guard lock(mutex_);
  return lastFetchStatus_;
}

void CurlRemoteConfig::ActivateFetched() {
  std::lock_guard lock(mutex_);
  // The whole set is replaced: a key missing from the new document falls back to its default.
  // Without a fetched document nothing changes.
  if (fetched_) active_ = fetched_->values;
}

std::string CurlRemoteConfig::GetValue(std::string_view key) const {
  std::lock_guard lock(mutex_);
  if (auto found = active_.find(key); found != active_.end()) return found->second;
  if (auto found = defaults_.find(key); found != defaults_.end()) return found->second;
  // An unknown key gives an empty text, the same answer as a key whose value is empty.
  return {};
}

// The cache belongs to one URL: a document fetched from another address is not this one's.
// A cache the game did not write (fields of other kinds, values that are not texts) is set aside.
void CurlRemoteConfig::LoadCache() {
  // Runs in the constructor, before any worker exists, and so takes no lock.
  const std::optional<nlohmann::json> cache = ReadKeptJson(cacheFile_);
  if (!cache) return;
  std::string url;
  std::int64_t fetchedAt = 0;
  const auto values = cache->is_object() ? cache->find("values") : cache->end();
  const auto isText = [](const nlohmann::json& value) { return value.is_string(); };
  const bool wellFormed = cache->is_object() && ReadField(*cache, "url", url) &&
                          ReadField(*cache, "fetched_at", fetchedAt) && cache->contains("fetched_at") &&
                          values != cache->end() && values->is_object() &&
                          std::all_of(values->begin(), values->end(), isText);
  if (!wellFormed) {
    MoveAside(cacheFile_, "is not a remote configuration cache");
    return;
  }
  // The file stays where it is; the next successful fetch overwrites it.
  if (url != url_) return;
  Values kept;
  for (const auto& [key, value] : values->items()) kept[key] = value.get<std::string>();
  fetched_ = Document{std::move(kept), fetchedAt};
}

void CurlRemoteConfig::SaveCache(const Document& document) const {
  nlohmann::json cache = {{"url", url_}, {"fetched_at", document.fetchedAt}, {"values", document.values}};
  // The replace handler substitutes bytes that are not valid UTF-8, where the default one would
  // throw, here on the worker thread.
  WriteFileAtomically(cacheFile_, cache.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

}  // namespace tarvolo
