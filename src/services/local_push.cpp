/*
 * Plans the come-back reminders and hands them to the notification service. SendLocalPush gathers
 * the moments from the clock and the profile, PlanLocalPushes turns them into a list without
 * touching any service, and each entry is then translated, scheduled and, if it has a profile key,
 * stored. Scheduling only adds, so ClearAllLocalPush must run before a new set or the old
 * reminders stay beside it.
 */
#include "services/local_push.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "profile/game_master.h"
#include "profile/signed_prefs.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = kSecondsPerDay;
/// First-start hours whose day-1 reminder comes 24 hours after the first start; outside
/// them it comes at noon.
constexpr int kFirstDayReminderFromHour = 8;
constexpr int kFirstDayReminderToHour = 19;

// Day 0 is the day of the first start. Days are fixed steps from its midnight; later midnights are
// not looked up in the clock.
std::int64_t DayStart(const PushMoments& moments, int day) { return moments.firstStartDay + day * kDay; }
std::int64_t At(std::int64_t midnight, int hour) { return midnight + hour * kHour; }
/// Strictly inside day `day` (its two bounds excluded).
bool WithinDay(const PushMoments& moments, int day) {
  return DayStart(moments, day) < moments.now && moments.now < DayStart(moments, day + 1);
}

}  // namespace

std::vector<PlannedPush> PlanLocalPushes(const PushMoments& moments, Random& random) {
  const std::int64_t now = moments.now;
  const std::int64_t firstStart = moments.firstStart;
  // Whole hours, rounded down: a first start at 19:59 gives 19 and still counts as daytime below.
  const int firstStartHour = static_cast<int>((firstStart - moments.firstStartDay) / kHour);
  std::vector<PlannedPush> set;

  // Three hours after the first start, unless that is after 21:00 today.
  if (now < firstStart + kHour && firstStart + 3 * kHour < At(moments.today, 21)) {
    // A first start at 17:30 gives 20:30; one at 18:00 gives exactly 21:00 and is left out. The
    // rule also needs the game to be within an hour of its first start.
    set.push_back({"PUSH_MSG_1", firstStart + 3 * kHour, kPush1DayKey});
  }
  if (now <= DayStart(moments, 1)) {
    const bool daytime = kFirstDayReminderFromHour <= firstStartHour && firstStartHour <= kFirstDayReminderToHour;
    // A first start at 15:00 is followed by a reminder at 15:00 on day 1, one at 22:00 by a
    // reminder at noon on day 1.
    set.push_back({"PUSH_MSG_2", daytime ? firstStart + kDay : At(DayStart(moments, 1), 12), {}});
  } else if (now < DayStart(moments, 2)) {
    set.push_back({"PUSH_MSG_3", At(DayStart(moments, 2), 20), {}});
  }
  const bool firstThreeDays = now < DayStart(moments, 3);
  // Planned again with the same fire time on each start before day 3, since every start cancels
  // the previous set.
  if (firstThreeDays) set.push_back({"PUSH_MSG_4", At(DayStart(moments, 3), 12), kPush4DayKey});
  // From here on a set looks one day ahead: a start during day 3 plans only the reminder for 20:00
  // on day 4.
  if (WithinDay(moments, 3)) set.push_back({"PUSH_MSG_2", At(DayStart(moments, 4), 20), {}});
  if (WithinDay(moments, 4)) set.push_back({"PUSH_MSG_3", At(DayStart(moments, 5), 20), {}});
  if (firstThreeDays) set.push_back({"PUSH_MSG_5", At(DayStart(moments, 6), 12), kPush7DayKey});
  if (WithinDay(moments, 5)) set.push_back({"PUSH_MSG_2", At(DayStart(moments, 6), 12), {}});
  if (WithinDay(moments, 6)) set.push_back({"PUSH_MSG_3", At(DayStart(moments, 7), 20), {}});
  if (WithinDay(moments, 7)) set.push_back({"PUSH_MSG_2", At(DayStart(moments, 8), 12), {}});
  if (WithinDay(moments, 8)) set.push_back({"PUSH_MSG_2", At(DayStart(moments, 9), 20), {}});
  if (now > DayStart(moments, 9)) {
    const bool noon = random.Range(0, 10) < 5;
    // Counted from today, as this rule has no last day: at 09:00 on day 30 it gives 12:00 or 20:00
    // on day 31, 27 or 35 hours ahead.
    set.push_back({"PUSH_MSG_2", At(moments.today + kDay, noon ? 12 : 20), {}});
  }
  return set;
}

void ClearAllLocalPush(Engine& engine) { ServicesOf(engine).notifications->CancelAll(); }

void SendLocalPush(Engine& engine) {
  if (GameMaster::GetEnableSendLocalPush() == 0) {
    spdlog::info("local reminders are switched off remotely");
    return;
  }
  const Clock& clock = engine.clock();
  PushMoments moments;
  moments.now = clock.NowSeconds();
  moments.today = clock.MidnightOf(moments.now);
  moments.firstStart = GameMaster::StartTimePlayGame();
  moments.firstStartDay = clock.MidnightOf(moments.firstStart);
  for (const PlannedPush& push : PlanLocalPushes(moments, engine.random())) {
    // The service takes a delay, so the fire time is made relative to the same `now` the plan
    // used.
    SendLocalNotificationMsg(engine, GameMaster::TranslateLanguage(push.textKey),
                             static_cast<double>(push.fireAt - moments.now));
    // The absolute time is stored, not the delay. Keys that are not in this set keep their earlier
    // values.
    if (!push.storeKey.empty()) SignedPrefs::SetString(push.storeKey, std::to_string(push.fireAt));
  }
}

void SendLocalNotificationMsg(Engine& engine, std::string msg, double delaySeconds) {
  LocalNotification notification;
  notification.title = kNotificationTitle;
  notification.text = std::move(msg);
  notification.delaySeconds = delaySeconds;
  ServicesOf(engine).notifications->Schedule(notification);
}

}  // namespace tarvolo
