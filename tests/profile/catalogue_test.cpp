/*
 * Pins the gun table and the advert lists to fixed expected values. The first test walks the whole
 * map for rules that hold across records, the second spot-checks single records through
 * GetGunItemInfo, and the third compares the advert lists in order and looks up some of their
 * values.
 */
#include "profile/catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace tarvolo {
namespace {

TEST(Catalogue, HoldsSixtyGunsKeyedByTheirIds) {
  const auto& guns = GunCatalogue();
  ASSERT_EQ(guns.size(), 60u);
  std::set<std::string> slotPaths;
  for (const auto& [id, gun] : guns) {
    EXPECT_EQ(gun.id, id);
    EXPECT_GE(gun.bullet, 1);
    EXPECT_LE(gun.bullet, 6);
    // A path shared by two slot guns would enter the set once, so the count of 12 below is a count
    // of distinct paths.
    if (id >= kFirstSlotGunId) {
      EXPECT_EQ(gun.path.rfind("Slot_", 0), 0u) << id;
      slotPaths.insert(gun.path);
    }
  }
  EXPECT_EQ(slotPaths.size(), 12u);
  // Sixty distinct integer keys in ascending order that start at 1 and end at 60 leave no gap.
  EXPECT_EQ(guns.begin()->first, 1);
  EXPECT_EQ(guns.rbegin()->first, 60);
}

TEST(Catalogue, RecordsAreAsTabled) {
  GunItemInfo revolver = GetGunItemInfo(9);
  EXPECT_EQ(revolver.name, "REVOLVER");
  EXPECT_EQ(revolver.path, "EX_REVOLVER");
  EXPECT_EQ(revolver.bullet, 1);
  EXPECT_EQ(revolver.damage, 10);
  EXPECT_EQ(revolver.accuracy, 25);
  // The f suffix matters: a float holding 0.1f compares unequal to the double 0.1.
  EXPECT_EQ(revolver.cropLine, 0.1f);
  EXPECT_EQ(revolver.levelRequired, 1);

  EXPECT_EQ(GetGunItemInfo(13).name, "M4");
  EXPECT_EQ(GetGunItemInfo(14).path, "M4");
  EXPECT_EQ(GetGunItemInfo(13).damage, 6);
  EXPECT_EQ(GetGunItemInfo(14).damage, 12);
  GunItemInfo gatlinX = GetGunItemInfo(8);
  EXPECT_EQ(gatlinX.damage * gatlinX.bullet, 200);
  EXPECT_EQ(GetGunItemInfo(42).levelRequired, 200);
  EXPECT_EQ(GetGunItemInfo(37).name, "GRENADE LUNCHER");
  EXPECT_EQ(GetGunItemInfo(47).cropLine, 0.262f);
  EXPECT_EQ(GetGunItemInfo(60).cropLine, 0.136f);
  EXPECT_EQ(GetGunItemInfo(49).name, "Mozambizz");
  EXPECT_EQ(GetGunItemInfo(0).id, kStartingGunId);  // a bad id still gives a gun
}

TEST(Catalogue, AdvertTargetsKeepTheirOfferOrder) {
  // Comparing vectors also compares order, so moving an id within the list fails here.
  EXPECT_EQ(ListGunInAds(), (std::vector<int>{44, 29, 36, 48, 47, 37, 41, 34, 42}));
  EXPECT_EQ(ListCharInAds(), (std::vector<int>{15, 11, 101, 102, 13, 14, 109, 108, 107}));
  EXPECT_EQ(GunAdsTargets().Get(44), 5);
  EXPECT_EQ(GunAdsTargets().Get(42), 19);
  EXPECT_EQ(CharAdsTargets().Get(102), 6);
  EXPECT_EQ(CharAdsTargets().Get(107), 9);
  for (int gunId : kListGunInShop) EXPECT_EQ(GetGunItemInfo(gunId).id, gunId);
  for (int gunId : kListGunInReward) EXPECT_EQ(GetGunItemInfo(gunId).id, gunId);
}

}  // namespace
}  // namespace tarvolo
