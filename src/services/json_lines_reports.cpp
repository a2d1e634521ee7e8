/*
 * Turns analytics and attribution events into stamped JSON lines. Both services build an object
 * and pass it to their own JsonLinesFile, which opens its file on the first append and keeps it
 * open. Attribution adds a gate: a key must be set, and Start called with that same key, before
 * LogEvent writes.
 */
#include "services/json_lines_reports.h"

#include <system_error>

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/engine.h"

namespace tarvolo {

JsonLinesFile::JsonLinesFile(Engine& engine, std::filesystem::path file) : engine_(engine), path_(std::move(file)) {}

bool JsonLinesFile::Append(nlohmann::json line) {
  if (!out_.is_open()) {
    std::error_code ignored;
    if (path_.has_parent_path()) std::filesystem::create_directories(path_.parent_path(), ignored);
    out_.open(path_, std::ios::app | std::ios::binary);
  }
  nlohmann::json stamped = {{"time", engine_.clock().NowSeconds()}};
  // Members of `line` win over those already there, so an event carrying its own "time" would
  // replace the stamp.
  stamped.update(line);
  // An invalid UTF-8 byte in a name is replaced, so one odd event cannot stop the file.
  out_ << stamped.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
  if (out_.flush()) return true;
  if (!warned_) spdlog::warn("cannot append to {}: events are not kept", path_.string());
  warned_ = true;
  // Closing makes the next Append try to open the file again, and clearing removes the error state
  // left by the failure. `warned_` stays set, so repeated failures add no more warnings.
  out_.close();
  out_.clear();
  return false;
}

void JsonLinesAnalytics::LogEvent(std::string_view name) { file_.Append({{"event", name}}); }

void JsonLinesAttribution::Start(std::string_view developerKey, std::string_view callbackObject) {
  // An empty key is refused even when none was set, where the two would compare equal.
  if (developerKey.empty() || developerKey != developerKey_) {
    spdlog::warn("attribution: not started, the developer key given to Start is not the one set");
    return;
  }
  started_ = true;
  file_.Append({{"event", "start"}, {"app_id", appId_}});
  if (debugLogging_) spdlog::debug("attribution: started for {}, callbacks to '{}'", appId_, callbackObject);
}

void JsonLinesAttribution::LogEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  if (!started_) {
    spdlog::debug("attribution: '{}' dropped, the service was not started", name);
    return;
  }
  file_.Append({{"event", name}, {"values", values}});
  if (debugLogging_) spdlog::debug("attribution: {} reported", name);
}

}  // namespace tarvolo
