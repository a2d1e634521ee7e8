/*
 * Tests the text forms of the two kinds of profile list: id maps as id:value pairs joined by
 * commas, and daily rewards as seven numbers joined by semicolons. Entries and Decoded let the
 * tests compare content in order and start from an empty map.
 */
#include "profile/profile_lists.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tarvolo {
namespace {

std::vector<IdMap::Entry> Entries(const IdMap& map) { return {map.begin(), map.end()}; }

IdMap Decoded(std::string_view text) {
  IdMap map;
  DecodeIdMap(text, map);
  return map;
}

TEST(IdMapCodec, KeepsEntriesAndTheirOrderThroughARoundTrip) {
  IdMap map = Decoded("9:2,13:1,44:0");
  EXPECT_EQ(Entries(map), (std::vector<IdMap::Entry>{{9, 2}, {13, 1}, {44, 0}}));
  EXPECT_EQ(EncodeIdMap(map), "9:2,13:1,44:0");
  EXPECT_EQ(EncodeIdMap(IdMap{{101, 3}, {7, 1}}), "101:3,7:1");
  EXPECT_EQ(EncodeIdMap(IdMap{}), "");
}

TEST(IdMapCodec, AddsToWhatTheMapHoldsAndANewIdGoesLast) {
  IdMap map{{9, 2}};
  // The id 9 is already there, so its value drops from 2 to 1 and it keeps its first place; 1 and
  // then 60 go behind it.
  DecodeIdMap("1:1,9:1", map);
  map.Set(60, 1);
  EXPECT_EQ(EncodeIdMap(map), "9:1,1:1,60:1");
}

TEST(IdMapCodec, SkipsPiecesWithoutExactlyOneSeparatorOrWithoutNumbers) {
  struct Case {
    const char* text;
    const char* kept;
  };
  // A bad piece drops out alone and its good neighbours stay. A minus sign is part of a number, so
  // -5:3 is kept.
  const Case cases[] = {
      {"", ""},
      {"9:2,13,44:0", "9:2,44:0"},
      {"9:2,13:1:5,44:0", "9:2,44:0"},
      {"9:2,,44:0", "9:2,44:0"},
      {"9:2,", "9:2"},
      {":1,a:1,2:b,3:,4:4", "4:4"},
      {"-5:3", "-5:3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EncodeIdMap(Decoded(c.text)), c.kept);
  }
}

TEST(DailyRewardsCodec, EncodesSevenEntriesAndDecodesAtMostSeven) {
  DailyRewards rewards{};
  rewards[2] = 44;
  EXPECT_EQ(EncodeDailyRewards(rewards), "0;0;44;0;0;0;0");
  EXPECT_EQ(DecodeDailyRewards("50;100"), (DailyRewards{50, 100, 0, 0, 0, 0, 0}));
  EXPECT_EQ(DecodeDailyRewards(""), DailyRewards{});
  EXPECT_EQ(DecodeDailyRewards("1;2;3;4;5;6;7;8;9"), (DailyRewards{1, 2, 3, 4, 5, 6, 7}));
  // Unlike in an id map, a piece that is not a number keeps its place as 0, so the 7 stays at the
  // third day.
  EXPECT_EQ(DecodeDailyRewards("5;x;7"), (DailyRewards{5, 0, 7, 0, 0, 0, 0}));
  EXPECT_EQ(DecodeDailyRewards(EncodeDailyRewards({3, 0, 101, 50, 0, 9, 200})), (DailyRewards{3, 0, 101, 50, 0, 9, 200}));
}

}  // namespace
}  // namespace tarvolo
