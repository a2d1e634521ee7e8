// The notification store as the game reads it at start: whatever the file holds, the game
// starts with the reminders still to come, soonest first, and keeps scheduling; what it
// writes back reads back the same.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/clock.h"
#include "engine/engine.h"
#include "fuzz_support.h"
#include "services/file_notifications.h"

using namespace tarvolo;

namespace {

// A fixed time, so an input that fails once fails the same way when replayed.
constexpr std::int64_t kNow = 63845229600;

bool SoonestFirst(const std::vector<FileNotifications::Pending>& pending) {
  // The comparison is strict, so reminders with equal times pass in either order.
  return std::is_sorted(pending.begin(), pending.end(),
                        [](const auto& a, const auto& b) { return a.fireAt < b.fireAt; });
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path file = fuzz::EmptyFolder("notifications") / kNotificationsFileName;
  fuzz::WriteBytes(file, {data, size});
  Engine engine;
  // The clock is set before the store is built, because the checks below measure the store's
  // reminders against kNow.
  engine.SetClock(std::make_unique<FixedClock>(kNow));

  FileNotifications store(engine, file, {});
  fuzz::Require(SoonestFirst(store.pending()), "reminders are kept soonest first");
  for (const auto& pending : store.pending()) {
    fuzz::Require(pending.fireAt > kNow, "reminders whose time has passed are dropped");
  }

  LocalNotification reminder;
  reminder.title = "Come back";
  reminder.delaySeconds = 3600;
  store.Schedule(reminder);
  fuzz::Require(SoonestFirst(store.pending()), "a scheduled reminder takes its place by time");

  // Built from the same file while the first store still exists, so it sees what Schedule wrote.
  // Both stores share the engine and its fixed clock, so no reminder can expire between the two
  // reads.
  FileNotifications reread(engine, file, {});
  // Comparing the sizes first also keeps the index below in range for both lists.
  fuzz::Require(reread.pending().size() == store.pending().size(), "the written store reads back whole");
  for (std::size_t index = 0; index < reread.pending().size(); ++index) {
    // Reminders are matched by position, so those with equal times must also keep their order
    // through the file.
    const auto& a = reread.pending()[index];
    const auto& b = store.pending()[index];
    fuzz::Require(a.fireAt == b.fireAt && a.notification.title == b.notification.title &&
                      a.notification.text == b.notification.text,
                  "the written store reads back unchanged");
  }
  return 0;
}
