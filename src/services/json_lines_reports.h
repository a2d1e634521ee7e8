// The desktop's analytics and attribution services: each event is one JSON line appended to
// a file under the data folder, with the clock time it was reported at:
//   analytics.jsonl    {"event": "User_clear_level_8", "time": 63845229600}
//   attribution.jsonl  {"event": "LEVEL_UP", "time": 63845229600, "values": {"Level": "8"}}
// The attribution file also gets one "start" line per run with the app id. Every line is
// flushed at once, so a killed run keeps the events it reported.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "services/analytics_service.h"
#include "services/attribution_service.h"

namespace tarvolo {

class Engine;

inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";
inline constexpr const char* kAttributionFileName = "attribution.jsonl";

/// A file that JSON lines are appended to, stamped with the engine clock's time.
class JsonLinesFile {
 public:
  JsonLinesFile(Engine& engine, std::filesystem::path file);
  /// Appends `line` with a "time" member added; false (logged once) when it cannot.
  bool Append(nlohmann::json line);

 private:
  Engine& engine_;
  std::filesystem::path path_;
  std::ofstream out_;
  bool warned_ = false;
};

class JsonLinesAnalytics : public AnalyticsService {
 public:
  JsonLinesAnalytics(Engine& engine, std::filesystem::path file) : file_(engine, std::move(file)) {}
  void LogEvent(std::string_view name) override;

 private:
  JsonLinesFile file_;
};

/// Events reported before Start are dropped (with a line in the debug log), as a service that
/// was never started would.
class JsonLinesAttribution : public AttributionService {
 public:
  JsonLinesAttribution(Engine& engine, std::filesystem::path file) : file_(engine, std::move(file)) {}
  void SetDeveloperKey(std::string_view developerKey) override { developerKey_ = developerKey; }
  void SetDebugLogging(bool enabled) override { debugLogging_ = enabled; }
  void SetAppId(std::string_view appId) override { appId_ = appId; }
  void Start(std::string_view developerKey, std::string_view callbackObject) override;
  void LogEvent(std::string_view name, const std::map<std::string, std::string>& values) override;

 private:
  JsonLinesFile file_;
  std::string developerKey_;
  std::string appId_;
  bool debugLogging_ = false;
  bool started_ = false;
};

}  // namespace tarvolo
