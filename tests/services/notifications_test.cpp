// Local reminders: the set a home-scene start schedules for the day of the game's life, its
// texts and kept fire times, the remote switch, and the desktop scheduler's file.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "profile/game_master.h"
#include "profile/profile_fixture.h"
#include "services/file_notifications.h"
#include "services/local_push.h"
#include "services/scripted_services.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

constexpr std::int64_t kHour = 3600;
constexpr std::int64_t kDay = 86400;
/// Midnight of the profile fixture's first start (which is at 10:00).
constexpr std::int64_t kDayZero = testing::kFirstStartSeconds - 10 * kHour;

// Gives the four moments the planner works from. Midnight is found by taking off the remainder of
// a division by a day: for kAtTen + 1800 the remainder is 10.5 hours and the result is kDayZero.
// Days are therefore counted in UTC, and the times must not be negative, as their remainder would
// be negative too.
PushMoments MomentsOf(std::int64_t firstStart, std::int64_t now) {
  return {now, now - now % kDay, firstStart, firstStart - firstStart % kDay};
}

struct PlanCase {
  const char* name;
  std::int64_t firstStart;
  std::int64_t now;
  std::vector<PlannedPush> set;
};

class PlanLocalPushesTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanLocalPushesTest, SchedulesTheRulesThatHold) {
  const PlanCase& plan = GetParam();
  Random random;
  EXPECT_EQ(PlanLocalPushes(MomentsOf(plan.firstStart, plan.now), random), plan.set);
}

constexpr std::int64_t kAtTen = kDayZero + 10 * kHour;
constexpr std::int64_t kAtTwentyTwo = kDayZero + 22 * kHour;

// With a start at 10:00 the first reminder falls three hours on, at 13:00, and the second a full
// day on. On day 4 the day-6 reminder is still ahead but no longer part of the set. The last
// argument names the cases; GoogleTest needs unique names of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Days, PlanLocalPushesTest,
    ::testing::Values(
        PlanCase{"FirstStartAtTen", kAtTen, kAtTen + 1800,
                 {{"PUSH_MSG_1", kDayZero + 13 * kHour, "push_1_day"},
                  {"PUSH_MSG_2", kAtTen + kDay, ""},
                  {"PUSH_MSG_4", kDayZero + 3 * kDay + 12 * kHour, "push_4_day"},
                  {"PUSH_MSG_5", kDayZero + 6 * kDay + 12 * kHour, "push_7_day"}}},
        // Three hours on is after 21:00; the hour 22 gives the day-1 reminder at noon.
        PlanCase{"FirstStartAtTwentyTwo", kAtTwentyTwo, kAtTwentyTwo + 600,
                 {{"PUSH_MSG_2", kDayZero + kDay + 12 * kHour, ""},
                  {"PUSH_MSG_4", kDayZero + 3 * kDay + 12 * kHour, "push_4_day"},
                  {"PUSH_MSG_5", kDayZero + 6 * kDay + 12 * kHour, "push_7_day"}}},
        PlanCase{"DayOne", kAtTen, kDayZero + kDay + 9 * kHour,
                 {{"PUSH_MSG_3", kDayZero + 2 * kDay + 20 * kHour, ""},
                  {"PUSH_MSG_4", kDayZero + 3 * kDay + 12 * kHour, "push_4_day"},
                  {"PUSH_MSG_5", kDayZero + 6 * kDay + 12 * kHour, "push_7_day"}}},
        PlanCase{"DayFour", kAtTen, kDayZero + 4 * kDay + 12 * kHour,
                 {{"PUSH_MSG_3", kDayZero + 5 * kDay + 20 * kHour, ""}}},
        PlanCase{"DayEight", kAtTen, kDayZero + 8 * kDay + 1, {{"PUSH_MSG_2", kDayZero + 9 * kDay + 20 * kHour, ""}}}),
    [](const ::testing::TestParamInfo<PlanCase>& info) { return std::string(info.param.name); });

TEST(PlanLocalPushes, TwentyDaysOnTheOneReminderIsTomorrowAtNoonOrAtEight) {
  const std::int64_t now = kDayZero + 20 * kDay + 15 * kHour;
  const std::int64_t tomorrow = kDayZero + 21 * kDay;
  // Folds the forty answers into the distinct fire times, so the comparison shows both that the
  // two hours occur and that no third one does. A generator seeded anew in each round would repeat
  // one pick.
  std::set<std::int64_t> fireTimes;
  Random random(7);
  for (int start = 0; start < 40; ++start) {
    std::vector<PlannedPush> set = PlanLocalPushes(MomentsOf(kAtTen, now), random);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_EQ(set[0].textKey, "PUSH_MSG_2");
    fireTimes.insert(set[0].fireAt);
  }
  EXPECT_EQ(fireTimes, (std::set<std::int64_t>{tomorrow + 12 * kHour, tomorrow + 20 * kHour}));
}

class LocalPushTest : public testing::ProfileTest {
 protected:
  LocalPushTest() : doubles(InstallScriptedServices(engine)) {}

  /// A home-scene start: cancel, then the fresh set.
  void StartHome() {
    // Cancelling has to come first: the other way round it would wipe the reminders just
    // scheduled.
    ClearAllLocalPush(engine);
    SendLocalPush(engine);
  }

  ScriptedServices doubles;
};

TEST_F(LocalPushTest, AFirstStartSchedulesTranslatedRemindersAndKeepsTheirFireTimes) {
  StartGame();
  clock().Advance(1800);
  StartHome();
  const std::vector<LocalNotification>& pending = doubles.notifications->pending;
  ASSERT_EQ(pending.size(), 4u);
  EXPECT_EQ(pending[0].title, "Tarvolo");
  EXPECT_EQ(pending[0].text, "Free coins are waiting for you. Come back and grab them!");
  EXPECT_EQ(pending[0].delaySeconds, 3 * kHour - 1800);
  EXPECT_EQ(pending[0].smallIcon, "event");
  // Delays count from now, not from the first start: from day 0 at 10:30 to day 6 at noon is six
  // days and an hour and a half, or 523800 seconds.
  EXPECT_EQ(pending[3].delaySeconds, 6 * kDay + 2 * kHour - 1800);
  EXPECT_EQ(SignedPrefs::GetString("push_1_day"), std::to_string(kDayZero + 13 * kHour));
  EXPECT_EQ(SignedPrefs::GetString("push_4_day"), std::to_string(kDayZero + 3 * kDay + 12 * kHour));
  EXPECT_EQ(SignedPrefs::GetString("push_7_day"), std::to_string(kDayZero + 6 * kDay + 12 * kHour));

  clock().Advance(4 * kDay);
  StartHome();
  ASSERT_EQ(doubles.notifications->pending.size(), 1u);  // the day-4 set replaced the first one
  EXPECT_EQ(doubles.notifications->pending[0].text, "Your gun is loaded. Ready for the next level?");
}

TEST_F(LocalPushTest, WithPushesSwitchedOffRemotelyEveryStartLeavesNothingPending) {
  StartGame();
  StartHome();
  ASSERT_FALSE(doubles.notifications->pending.empty());
  SignedPrefs::SetInt("remote_enable_send_local_push", 0);
  // The cancel in StartHome still runs with the switch off and clears the earlier set; the send
  // then adds nothing.
  StartHome();
  EXPECT_TRUE(doubles.notifications->pending.empty());
}

TEST_F(LocalPushTest, TheDesktopSchedulerKeepsItsRemindersInAFileAndShowsThemWhenDue) {
  testing::ScratchDir scratch;
  const std::filesystem::path file = scratch / "notifications.json";
  std::vector<std::string> shown;
  auto show = [&shown](const LocalNotification& notification) {
    shown.push_back(notification.text);
    return true;
  };
  {
    // The inner block destroys this scheduler before the next one opens, so what the next one
    // holds can have come from the file alone.
    FileNotifications scheduler(engine, file, show);
    scheduler.Schedule({"Tarvolo", "later", 7200});
    scheduler.Schedule({"Tarvolo", "sooner", 3600});
  }
  FileNotifications reopened(engine, file, show);
  ASSERT_EQ(reopened.pending().size(), 2u);
  EXPECT_EQ(reopened.pending()[0].notification.text, "sooner");
  // A pending reminder carries its moment of firing, not the delay it was given. The list is
  // ordered by that moment, so the one scheduled second comes first.
  EXPECT_EQ(reopened.pending()[0].fireAt, testing::kFirstStartSeconds + 3600);

  clock().Advance(3600);
  // Fire time and clock are equal here: a reminder is due at its very second.
  reopened.DeliverDue(clock().NowSeconds());
  EXPECT_EQ(shown, std::vector<std::string>{"sooner"});
  // A fresh scheduler reads the file again, which shows that delivery removed the reminder there
  // and not just in the open one's memory.
  EXPECT_EQ(FileNotifications(engine, file, show).pending().size(), 1u);

  reopened.CancelAll();
  EXPECT_TRUE(FileNotifications(engine, file, show).pending().empty());
}

// A text from a damaged language file is kept with U+FFFD for what is not UTF-8, and the
// file stays readable.
TEST_F(LocalPushTest, AReminderWhoseTextIsNotUtf8IsKeptWithTheReplacementCharacter) {
  testing::ScratchDir scratch;
  const std::filesystem::path file = scratch / "notifications.json";
  // The temporary scheduler is gone at the end of the statement, so the text has to pass through
  // the file.
  FileNotifications(engine, file, nullptr).Schedule({"Tar\xffvolo", "come \xc3 back", 600});
  const std::vector<FileNotifications::Pending> pending = FileNotifications(engine, file, nullptr).pending();
  ASSERT_EQ(pending.size(), 1u);
  EXPECT_EQ(pending[0].notification.title, "Tar\uFFFDvolo");
  // The byte C3 opens a two-byte sequence, but a space cannot continue one, so that byte alone is
  // replaced and the space stays.
  EXPECT_EQ(pending[0].notification.text, "come \uFFFD back");
}

TEST_F(LocalPushTest, RemindersThatCameDueWhileTheGameWasClosedAreDropped) {
  testing::ScratchDir scratch;
  const std::filesystem::path file = scratch / "notifications.json";
  FileNotifications(engine, file, nullptr).Schedule({"Tarvolo", "while away", 600});
  // One second past the fire time, so the scheduler opened next finds the reminder overdue.
  clock().Advance(601);
  EXPECT_TRUE(FileNotifications(engine, file, nullptr).pending().empty());
}

}  // namespace
}  // namespace tarvolo
