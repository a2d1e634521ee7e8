/*
 * Holds the fixed gun data and the ad targets of guns and characters, and answers lookups by id.
 * The tables are built on first use and then shared by reference for the rest of the run, while a
 * single gun is handed out as a copy. The id lists are derived from the target maps, so an entry
 * added to a map appears in its list without a second edit.
 */
#include "profile/catalogue.h"

#include <spdlog/spdlog.h>

namespace tarvolo {

namespace {

// Names stay exactly as the players know them, misspellings included.
const GunItemInfo kGuns[] = {
    {1, "AK", "AK", 2, 5, 23, 0.15f, 1},
    {2, "AKX", "AKX", 3, 7, 25, 0.17f, 3},
    {3, "AUG", "AUG", 3, 18, 28, 0.2f, 1},
    {4, "DESERT", "DESERT", 1, 10, 20, 0.1f, 5},
    {5, "FIRE", "FIRE", 3, 32, 40, 0.24f, 1},
    {6, "FIREX", "FIREX", 3, 30, 40, 0.2f, 1},
    {7, "GATLIN", "GATLIN", 4, 20, 33, 0.15f, 1},
    {8, "GATLINX", "GATLINX", 5, 40, 48, 0.15f, 1},
    {9, "REVOLVER", "EX_REVOLVER", 1, 10, 25, 0.1f, 1},
    {10, "GUN", "GUN", 3, 4, 25, 0.15f, 1},
    {11, "KAC", "KAC", 4, 4, 26, 0.17f, 1},
    {12, "LASER", "LASER", 4, 35, 40, 0.2f, 1},
    {13, "M4", "M4", 2, 6, 25, 0.17f, 5},
    {14, "M4", "M4", 2, 12, 25, 0.17f, 5},
    {15, "M4X", "M4X", 3, 7, 27, 0.184f, 1},
    {16, "M249", "M249", 5, 6, 29, 0.21f, 100},
    {17, "MK5", "MK5", 3, 20, 37, 0.12f, 1},
    {18, "MKX", "MKX", 3, 15, 31, 0.181f, 20},
    {19, "MP5", "MP5", 3, 4, 26, 0.145f, 1},
    {20, "MPX", "MPX", 4, 9, 29, 0.15f, 20},
    {21, "P90", "P90", 5, 4, 25, 0.156f, 1},
    {22, "P90X", "P90X", 3, 35, 42, 0.159f, 1},
    {23, "RPK", "RPK", 3, 5, 29, 0.182f, 20},
    {24, "SSG", "SSG", 1, 20, 26, 0.234f, 1},
    {25, "STRYN", "STRYN", 1, 14, 26, 0.17f, 20},
    {26, "SVD", "SVD", 1, 15, 25, 0.232f, 1},
    {27, "THOMSON", "THOMSON", 5, 6, 22, 0.162f, 1},
    {28, "UZI", "UZI", 4, 4, 25, 0.156f, 1},
    {29, "FAL", "EX_FAL", 2, 6, 26, 0.178f, 10},
    {30, "G36", "EX_G36", 4, 8, 25, 0.15f, 1},
    {31, "MAC10", "EX_MAC10", 6, 6, 32, 0.1f, 1},
    {32, "PKM", "EX_PKM", 4, 10, 32, 0.232f, 1},
    {33, "SPAS", "EX_SPAS", 1, 30, 32, 0.14f, 1},
    {34, "RPG", "EX_RPG", 1, 35, 30, 0.2f, 150},
    {35, "ASSAULT RIFLE A", "EX_ASSAULT_RIFLE_A", 3, 15, 34, 0.15f, 1},
    {36, "ASSAULT RIFLE B", "EX_ASSAULT_RIFLE_B", 3, 5, 27, 0.165f, 15},
    {37, "GRENADE LUNCHER", "EX_GRENADE_LUNCHER", 1, 17, 30, 0.174f, 80},
    {38, "HANDGUN", "EX_HANDGUN", 1, 10, 20, 0.1f, 1},
    {39, "LIGHT MACHINEGUN", "EX_LIGHT_MACHINEGUN", 3, 18, 35, 0.238f, 20},
    {40, "MACHINEGUN", "EX_MACHINEGUN", 4, 10, 33, 0.238f, 1},
    {41, "MEDIGUN", "EX_MEDIGUN", 3, 10, 30, 0.1f, 120},
    {42, "MINIGUN", "EX_MINIGUN", 4, 15, 35, 0.17f, 200},
    {43, "NEEDLE", "EX_NEEDLE", 2, 20, 30, 0.1f, 1},
    {44, "GLOCK", "GLOCK", 1, 14, 28, 0.1f, 1},
    {45, "ROCKET LUNCHER", "EX_ROCKET_LUNCHER", 1, 40, 32, 0.244f, 1},
    {46, "SHOTGUN", "EX_SHOTGUN", 1, 30, 33, 0.1f, 1},
    {47, "SNIPER", "EX_SNIPER", 1, 20, 40, 0.262f, 50},
    {48, "SUBMACHINEGUN", "EX_SUBMACHINEGUN", 5, 3, 30, 0.136f, 25},
    {49, "Mozambizz", "Slot_3_101", 2, 10, 24, 0.136f, 1},
    {50, "M4A1", "Slot_1_102", 4, 6, 27, 0.136f, 1},
    {51, "One Take", "Slot_2_102", 1, 40, 35, 0.136f, 1},
    {52, "M-32", "Slot_2_101", 3, 9, 26, 0.136f, 1},
    {53, "Gold AK", "Slot_1_104", 3, 11, 27, 0.136f, 1},
    {54, "Gold RPK", "Slot_4_100", 4, 9, 28, 0.136f, 1},
    {55, "Candy", "Slot_3_102", 2, 12, 28, 0.136f, 1},
    {56, "Miss-L", "Slot_5_100", 1, 36, 29, 0.136f, 1},
    {57, "N-D", "Slot_3_103", 4, 9, 30, 0.136f, 1},
    {58, "Havooc", "Slot_4_101", 4, 14, 28, 0.136f, 1},
    {59, "Detrotion", "Slot_4_103", 5, 20, 28, 0.136f, 1},
    {60, "SPIT-600", "Slot_4_102", 5, 25, 30, 0.136f, 1},
};

// Collects the ids in the map's own iteration order and leaves the targets out; an empty map gives
// an empty list.
std::vector<int> KeysOf(const IdMap& map) {
  std::vector<int> keys;
  for (const auto& entry : map) keys.push_back(entry.first);
  return keys;
}

}  // namespace

const std::map<int, GunItemInfo>& GunCatalogue() {
  // The lambda runs once, on the first call, and the table is const afterwards, so references into
  // it stay valid until the program's statics are destroyed.
  static const std::map<int, GunItemInfo> guns = [] {
    std::map<int, GunItemInfo> table;
    // Keyed by id because names repeat: guns 13 and 14 are both "M4". emplace keeps the first
    // entry of a repeated id and silently drops later ones, so a new gun needs an unused id.
    for (const GunItemInfo& gun : kGuns) table.emplace(gun.id, gun);
    return table;
  }();
  return guns;
}

// An unknown id still yields a usable gun: the miss is logged and the starting gun returned.
// Callers that must tell the two apart can compare the returned id with the one they asked for.
GunItemInfo GetGunItemInfo(int id) {
  const auto& guns = GunCatalogue();
  auto found = guns.find(id);
  if (found != guns.end()) return found->second;
  spdlog::error("no gun with id {}; using gun {}", id, kStartingGunId);
  // The starting gun has to stay in the table, since at() throws when its key is absent.
  return guns.at(kStartingGunId);
}

const IdMap& GunAdsTargets() {
  // Keys are gun ids and need a row in the gun table; otherwise looking one up through
  // GetGunItemInfo would give the starting gun instead.
  static const IdMap targets = {{44, 5}, {29, 6}, {36, 7}, {48, 8}, {47, 10}, {37, 13}, {41, 14}, {34, 16}, {42, 19}};
  return targets;
}

const IdMap& CharAdsTargets() {
  // Targets are not unique: characters 101 and 102 both have 6, and 107 and 109 both have 9, so a
  // target can't be used to find its character.
  static const IdMap targets = {{15, 2}, {11, 4}, {101, 6}, {102, 6}, {13, 5}, {14, 7}, {109, 9}, {108, 8}, {107, 9}};
  return targets;
}

const std::vector<int>& ListGunInAds() {
  // Copied from the map once, on the first call, and reused by later calls.
  static const std::vector<int> ids = KeysOf(GunAdsTargets());
  return ids;
}

const std::vector<int>& ListCharInAds() {
  static const std::vector<int> ids = KeysOf(CharAdsTargets());
  return ids;
}

}  // namespace tarvolo
