// The analytics service: named events without parameters.
#pragma once

#include <string_view>

namespace tarvolo {

class AnalyticsService {
 public:
  virtual ~AnalyticsService() = default;
  virtual void LogEvent(std::string_view name) = 0;
};

}  // namespace tarvolo
