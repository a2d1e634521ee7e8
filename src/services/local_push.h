// The come-back reminders: each home-scene start cancels the ones scheduled before and,
// a moment later, schedules a fresh set computed from now and from the first start of the
// game. The set thins out over the first nine days, then becomes one reminder a day. Three
// of the fire times are kept in the profile, where the comeback reward reads them.
//
// The level controller calls ClearAllLocalPush before its first frame and SendLocalPush
// 1.5 s later (by name, from its own method of that name).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tarvolo {

class Engine;
class Random;

inline constexpr std::string_view kNotificationTitle = "Tarvolo";

/// Profile keys of the kept fire times (SignedPrefs texts: the decimal clock seconds).
inline constexpr std::string_view kPush1DayKey = "push_1_day";
inline constexpr std::string_view kPush4DayKey = "push_4_day";
inline constexpr std::string_view kPush7DayKey = "push_7_day";

/// One reminder of a set: the language key of its text, when it fires (clock seconds) and
/// the profile key its fire time is kept under (empty: not kept).
struct PlannedPush {
  std::string_view textKey;
  std::int64_t fireAt = 0;
  std::string_view storeKey;
  bool operator==(const PlannedPush&) const = default;
};

/// The moments a set is computed from, in clock seconds.
struct PushMoments {
  std::int64_t now = 0;
  std::int64_t today = 0;           ///< local midnight that began today
  std::int64_t firstStart = 0;      ///< StartTimePlayGame
  std::int64_t firstStartDay = 0;   ///< local midnight that began the day of the first start
};

/// The set for these moments, in rule order. After day 8 the one reminder falls at 12:00 or
/// 20:00 tomorrow, by one draw of `random`; earlier sets draw nothing.
std::vector<PlannedPush> PlanLocalPushes(const PushMoments& moments, Random& random);

/// Cancels every reminder the game has scheduled.
void ClearAllLocalPush(Engine& engine);
/// Schedules the set for the engine's clock and the profile's first start, with the texts in
/// the current language, and keeps the stored fire times; nothing while the remote value
/// "enable_send_local_push" is 0.
void SendLocalPush(Engine& engine);
/// Schedules one reminder `delaySeconds` from now with the game's title.
void SendLocalNotificationMsg(Engine& engine, std::string msg, double delaySeconds);

}  // namespace tarvolo
