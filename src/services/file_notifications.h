// The desktop's local notification scheduler: the pending reminders live in a JSON file
// under the data folder, each with the clock time it fires at. A desktop has no scheduler
// that shows them while the game is closed, so the ones that come due while it runs are
// handed to `show` (the desktop's notification service) and leave the file; the ones whose
// time passed while the game was closed are dropped when the file is read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <vector>

#include "services/notification_service.h"

namespace tarvolo {

class Engine;

inline constexpr const char* kNotificationsFileName = "notifications.json";

/// Shows one notification on the desktop: true when it was handed to the desktop's service.
using ShowNotification = std::function<bool(const LocalNotification&)>;

class FileNotifications : public NotificationService {
 public:
  struct Pending {
    LocalNotification notification;
    std::int64_t fireAt = 0;  ///< clock seconds
  };

  /// `engine` gives the clock; `show` may be empty (nothing is shown, due ones just leave).
  FileNotifications(Engine& engine, std::filesystem::path file, ShowNotification show);

  void Schedule(const LocalNotification& notification) override;
  void CancelAll() override;
  void DeliverDue(std::int64_t nowSeconds) override;

  /// The pending reminders, soonest first.
  const std::vector<Pending>& pending() const { return pending_; }

 private:
  void Load();
  void Save() const;

  Engine& engine_;
  std::filesystem::path file_;
  ShowNotification show_;
  std::vector<Pending> pending_;
};

/// Hands a notification to the desktop's notification service (notify-send, started
/// directly with the texts as arguments, never through a shell). False when there is none.
bool ShowOnDesktop(const LocalNotification& notification);

}  // namespace tarvolo
