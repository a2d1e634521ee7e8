// What GameMaster asks of the remote configuration component on its object, and the tuning
// values that can come from remote configuration. GameMaster knows the component only
// through this interface: the component lives in the services layer, above the profile.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace tarvolo {

/// One remotely tuned integer: its key on the service and the service's default, and the
/// profile key that keeps the last answer with the default for a profile that never saw one.
struct RemoteIntValue {
  std::string_view remoteKey;
  std::int64_t serviceDefault;
  std::string_view profileKey;
  int neverSeenDefault;
};

namespace remote_values {
/// Game overs to reach before the rate-the-game prompt shows.
inline constexpr RemoteIntValue kTimeShowRateReview{"time_show_rate_review", 5, "remote_time_show_rate_review", 5};
/// 0 switches the local reminders off.
inline constexpr RemoteIntValue kEnableSendLocalPush{"enable_send_local_push", 1, "remote_enable_send_local_push", 1};
inline constexpr std::array kAll = {kTimeShowRateReview, kEnableSendLocalPush};
}  // namespace remote_values

class RemoteConfigFront {
 public:
  /// The registered component type that implements this on GameMaster's object.
  static constexpr std::string_view kComponentName = "RemoteConfigController";

  virtual ~RemoteConfigFront() = default;
  /// Starts the service a few seconds from now.
  virtual void RunInitializeService() = 0;
  /// Fetches and activates remote values; nothing until the service is ready.
  virtual void FetchData() = 0;
  /// The value as the service has it (kept in the profile), or the profile's last answer
  /// while the service is not ready.
  virtual int GetInt(const RemoteIntValue& value) = 0;
};

}  // namespace tarvolo
