// The attribution service: configured and started once, then told of named events with
// text values (each level up).
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace tarvolo {

class AttributionService {
 public:
  virtual ~AttributionService() = default;
  virtual void SetDeveloperKey(std::string_view developerKey) = 0;
  virtual void SetDebugLogging(bool enabled) = 0;
  virtual void SetAppId(std::string_view appId) = 0;
  /// Starts the service; `callbackObject` names the scene object that receives its callbacks.
  virtual void Start(std::string_view developerKey, std::string_view callbackObject) = 0;
  virtual void LogEvent(std::string_view name, const std::map<std::string, std::string>& values) = 0;
};

}  // namespace tarvolo
