/*
 * Start-up runs as a chain: a delayed Invoke asks the service about its dependencies, the answer
 * is posted to the component's queue, and only an Available status leads on to the defaults and
 * then a fetch. GetInt asks the service once the defaults are in and the profile before that, so a
 * caller gets a number at every stage. Neither completion touches the component's fields directly;
 * each posts a lambda through its own shared pointer to the queue.
 */
#include "services/remote_config_controller.h"

#include <charconv>
#include <limits>
#include <map>
#include <optional>
#include <string>

#include <spdlog/spdlog.h>

#include "profile/signed_prefs.h"
#include "services/service_set.h"

namespace tarvolo {

// The name is spelled once here and once in RemoteConfigFront, so renaming only one of them stops
// the build.
static_assert(std::string_view(RemoteConfigController::kTypeName) == RemoteConfigFront::kComponentName,
              "GameMaster adds the controller by this name");

namespace {

// The whole text must be a number: "12" gives 12, while "12.5" and "12 " leave `stop` short of
// `end` and give nullopt.
std::optional<int> ParseDecimal(std::string_view text) {
  std::int64_t number = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, number);
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  // Parsing in 64 bits lets a text such as "3000000000" through, and this check refuses it before
  // the cast could change its value.
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) return std::nullopt;
  return static_cast<int>(number);
}

}  // namespace

const MethodTable& RemoteConfigController::Methods() {
  static const MethodTable table = MethodTable()
                                       .Add("RunInitializeService", &RemoteConfigController::RunInitializeService)
                                       .Add("CallInitializeService", &RemoteConfigController::CallInitializeService)
                                       .Add("InitializeService", &RemoteConfigController::InitializeService)
                                       .Add("FetchData", &RemoteConfigController::FetchData);
  return table;
}

RemoteConfigService& RemoteConfigController::service() const { return *ServicesOf(engine()).remoteConfig; }

void RemoteConfigController::RunInitializeService() { Invoke("CallInitializeService", kInitializeDelaySeconds); }

void RemoteConfigController::CallInitializeService() {
  // The queue belongs to this component and only its Update runs it, so `this` is alive there.
  service().CheckAndFixDependencies([queue = completions_, this](DependencyStatus status) {
    queue->Post([this, status] { OnDependenciesChecked(status); });
  });
}

void RemoteConfigController::OnDependenciesChecked(DependencyStatus status) {
  // Stored before the early returns, so the field also tells why the service never started.
  dependencyStatus = status;
  if (status == DependencyStatus::UnavailableDisabled) {
    // No remote configuration is set up (the default): nothing is wrong.
    spdlog::info("remote configuration is not configured: the stored tuning values stand");
    return;
  }
  if (status != DependencyStatus::Available) {
    spdlog::error("Could not resolve all RemoteConfig dependencies: {}", ToString(status));
    return;
  }
  // The order matters: InitializeService sets the flag that FetchData tests, so the reverse order
  // would silently drop this first fetch.
  InitializeService();
  FetchData();
}

void RemoteConfigController::InitializeService() {
  std::map<std::string, std::int64_t> defaults;
  for (const RemoteIntValue& value : remote_values::kAll) defaults.emplace(value.remoteKey, value.serviceDefault);
  service().SetDefaults(defaults);
  spdlog::info("RemoteConfig configured and ready!");
  // Set after the defaults, because from here on GetInt reads the service and needs a whole number
  // there even before any fetch.
  isServiceInitialized = true;
}

void RemoteConfigController::FetchData() {
  if (!isServiceInitialized) return;
  spdlog::info("Fetching data...");
  service().Fetch(kCacheExpiration, [queue = completions_, this](FetchOutcome outcome) {
    queue->Post([this, outcome] { OnFetched(outcome); });
  });
}

// The outcome is only logged. Activation depends on lastFetchStatus alone, so a Completed outcome
// with a Failure status activates nothing.
void RemoteConfigController::OnFetched(FetchOutcome outcome) {
  switch (outcome) {
    case FetchOutcome::Canceled: spdlog::info("Fetch canceled."); break;
    case FetchOutcome::Faulted: spdlog::info("Fetch encountered an error."); break;
    case FetchOutcome::Completed: spdlog::info("Fetch completed successfully!"); break;
  }
  switch (service().lastFetchStatus()) {
    case LastFetchStatus::Success:
      service().ActivateFetched();
      spdlog::info("Remote data loaded and ready.");
      break;
    case LastFetchStatus::Failure: spdlog::info("Latest fetch call failed."); break;
    case LastFetchStatus::Pending: break;
  }
}

// With kTimeShowRateReview, a profile that never saw a value gives 5 until the service is
// initialised. Once the service answers "7", 7 is stored and returned, and later calls made before
// the service is ready give 7 too.
int RemoteConfigController::GetInt(const RemoteIntValue& value) {
  if (!isServiceInitialized) return SignedPrefs::GetInt(value.profileKey, value.neverSeenDefault);
  const std::string text = service().GetValue(value.remoteKey);
  std::optional<int> number = ParseDecimal(text);
  if (!number) {
    // The values are configured as whole numbers; anything else is a mistake on the service.
    spdlog::error("remote value '{}' is '{}', not a whole number: the last value seen stands", value.remoteKey, text);
    return SignedPrefs::GetInt(value.profileKey, value.neverSeenDefault);
  }
  // The profile is written on a successful read, not on activation, so a fetched value that nobody
  // asks for is not kept.
  SignedPrefs::SetInt(value.profileKey, *number);
  return *number;
}

}  // namespace tarvolo
