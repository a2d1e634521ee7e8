// The fixed game data: the record of every gun, the adverts that unlock guns and outfits, and
// the id lists the home screen lays its rows out from. Built once, never stored, never
// changed; shared by every game instance in the process.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "profile/profile_lists.h"

namespace tarvolo {

struct GunItemInfo {
  int id = 0;
  std::string name;  ///< shown as written, never translated
  std::string path;  ///< asset name: "Guns/Gun_" + path, "GunIconSmall/Gun_Icon_" + path, ...
  int bullet = 0;    ///< bullets per pull of the trigger
  int damage = 0;    ///< per bullet
  int accuracy = 0;  ///< aiming line length, in hundredths
  float cropLine = 0;
  int levelRequired = 0;
};

inline constexpr int kFirstSlotGunId = 49;  ///< 49 to 60 are the slot machine's prize guns
inline constexpr int kStartingGunId = 9;

/// Every gun record, keyed by id, in id order.
const std::map<int, GunItemInfo>& GunCatalogue();
/// A copy of the gun's record. An id outside the table (only a bug can bring one) answers
/// the starting gun's record, with an error in the log, so the player always holds a gun.
GunItemInfo GetGunItemInfo(int id);

/// Adverts that unlock each gun offered for adverts, in offer order.
const IdMap& GunAdsTargets();
/// Adverts that unlock each outfit offered for adverts, in offer order.
const IdMap& CharAdsTargets();

/// Guns sold for coins.
inline constexpr std::array<int, 17> kListGunInShop = {1, 10, 28, 26, 17, 15, 11, 3, 21, 24, 19, 5, 6, 27, 12, 22, 8};
/// Guns given as rewards.
inline constexpr std::array<int, 9> kListGunInReward = {9, 13, 25, 23, 2, 16, 20, 18, 7};
/// Guns offered for adverts: the keys of GunAdsTargets, in its order.
const std::vector<int>& ListGunInAds();
/// Outfits offered for adverts: the keys of CharAdsTargets, in its order.
const std::vector<int>& ListCharInAds();

}  // namespace tarvolo
