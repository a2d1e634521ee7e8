// The local notification scheduler: reminders the device shows at a set time, even when
// the game is not running.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"

namespace tarvolo {

struct LocalNotification {
  std::string title;
  std::string text;
  double delaySeconds = 0;
  std::string smallIcon = "event";
  Color smallIconColor{0, 0.6f, 1, 1};
  bool largeIconIsAppIcon = true;
};

class NotificationService {
 public:
  virtual ~NotificationService() = default;
  virtual void Schedule(const LocalNotification& notification) = 0;
  /// Cancels every notification the game has scheduled.
  virtual void CancelAll() = 0;
  /// Called every frame with the clock's time: a scheduler that cannot show notifications by
  /// itself shows the ones that have come due.
  virtual void DeliverDue(std::int64_t /*nowSeconds*/) {}
};

}  // namespace tarvolo
