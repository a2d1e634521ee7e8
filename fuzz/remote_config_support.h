// What the two remote-configuration targets share: the defaults the game gives the service,
// a fetch that waits for its completion, and a document's value as the service answers it.
#pragma once

#include <future>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "services/curl_remote_config.h"

namespace tarvolo::fuzz {

inline const std::map<std::string, std::int64_t> kRemoteDefaults = {{"duel_entry_fee", 50}, {"level_end_coins", 10}};

inline FetchOutcome FetchAndWait(CurlRemoteConfig& config, std::chrono::seconds cacheExpiration) {
  auto outcome = std::make_shared<std::promise<FetchOutcome>>();
  std::future<FetchOutcome> done = outcome->get_future();
  config.Fetch(cacheExpiration, [outcome](FetchOutcome result) { outcome->set_value(result); });
  return done.get();
}

/// True when `value` is what the service may answer for `key` after reading `values`: the
/// value there when it is a plain one, or else the default.
inline bool AnswersValueOrDefault(const nlohmann::json& values, const std::string& key, std::int64_t fallback,
                                  const std::string& value) {
  if (value == std::to_string(fallback)) return true;
  if (!values.is_object() || !values.contains(key)) return false;
  const nlohmann::json& given = values[key];
  if (given.is_string()) return value == given.get<std::string>();
  return given.is_primitive() && !given.is_null() && value == given.dump();
}

}  // namespace tarvolo::fuzz
