/*
 * Reads the stored profile into a fresh ProfileData, then copies its fields into one JSON object
 * under their stored keys. Both halves walk the same key tables. All reads must come before the
 * copying, since a field not yet read would show its initial value.
 */
#include "profile/profile_report.h"

#include <nlohmann/json.hpp>

#include "engine/engine.h"
#include "profile/profile_data.h"
#include "profile/signed_prefs.h"

namespace tarvolo {

namespace {

nlohmann::json Pairs(const IdMap& map) {
  nlohmann::json pairs = nlohmann::json::array();
  // Two integers in braces become a JSON array, not an object, so a map holding id 12 with value 2
  // gives [[12,2]].
  for (const auto& [id, value] : map) pairs.push_back({id, value});
  return pairs;
}

}  // namespace

nlohmann::json ProfileReport(Engine& engine) {
  const SignedPrefs::Installation prefs(engine);
  ProfileData profile;
  ReadProfileScalars(prefs, profile);
  for (const MapField& list : profile_keys::kMapFields) ReadProfileMap(prefs, list, profile);
  ReadDailyRewards(prefs, profile);

  nlohmann::json report = nlohmann::json::object();
  for (const IntField& stored : profile_keys::kIntFields) report[std::string(stored.key)] = profile.*stored.field;
  for (const LongField& stored : profile_keys::kLongFields) report[std::string(stored.key)] = profile.*stored.field;
  for (const TextField& stored : profile_keys::kTextFields) report[std::string(stored.key)] = profile.*stored.field;
  for (const MapField& list : profile_keys::kMapFields) report[std::string(list.key)] = Pairs(profile.*list.field);
  report[std::string(profile_keys::kListDailyRewardEarned)] = profile.listDailyRewardEarned;
  return report;
}

}  // namespace tarvolo
