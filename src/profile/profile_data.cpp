/*
 * Fills a ProfileData from the stored preferences by walking the key tables, so an integer, 64-bit
 * or text value added to its table is read without further code here.
 */
#include "profile/profile_data.h"

#include <algorithm>

namespace tarvolo {

void ReadProfileScalars(const SignedPrefs::Installation& prefs, ProfileData& profile) {
  for (const IntField& stored : profile_keys::kIntFields) {
    profile.*stored.field = prefs.GetInt(stored.key, profile.*stored.field);
  }
  for (const LongField& stored : profile_keys::kLongFields) {
    // ParseWholeNumber needs a long long to refer to, which std::int64_t is not on every platform;
    // the field changes only after a successful parse.
    long long number = 0;
    if (ParseWholeNumber(prefs.GetString(stored.key, "0"), number)) profile.*stored.field = number;
  }
  for (const TextField& stored : profile_keys::kTextFields) {
    profile.*stored.field = prefs.GetString(stored.key, profile.*stored.field);
  }
  // No operation of the game makes coins negative: a stored negative count was not ours.
  profile.userCoin = std::max(profile.userCoin, 0);
}

void ReadProfileMap(const SignedPrefs::Installation& prefs, const MapField& list, ProfileData& profile) {
  DecodeIdMap(prefs.GetString(list.key, list.defaultText), profile.*list.field);
}

void ReadDailyRewards(const SignedPrefs::Installation& prefs, ProfileData& profile) {
  profile.listDailyRewardEarned = DecodeDailyRewards(prefs.GetString(profile_keys::kListDailyRewardEarned));
}

}  // namespace tarvolo
