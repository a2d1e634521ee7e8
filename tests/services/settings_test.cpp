// The settings file: written with the defaults when missing; the keys it has are read, and
// a key of the wrong kind or a file that is no JSON object leaves the defaults, and the file
// is kept aside as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/text_resources.h"
#include "services/settings.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

TEST(Settings, AMissingFileIsWrittenWithTheDefaultsAndReadBackAsThem) {
  testing::ScratchDir scratch;
  const std::filesystem::path file = scratch / "config" / kSettingsFileName;
  Settings first = LoadSettings(file);
  EXPECT_EQ(first.leaderboardBestScore, "TVLB_best_score_01");
  EXPECT_EQ(first.attributionDeveloperKey, "tvDevKey8Qz3Lm5Wn7Rp2X");
  EXPECT_TRUE(first.remoteConfigUrl.empty());
  ASSERT_TRUE(ReadTextFile(file));
  EXPECT_NE(ReadTextFile(file)->find("\"remote_config_url\""), std::string::npos);
  EXPECT_EQ(LoadSettings(file).playerName, first.playerName);
}

TEST(Settings, TheFileOverridesWhatItHasAndAKeyOfTheWrongKindKeepsItsDefault) {
  testing::ScratchDir scratch;
  const std::filesystem::path file = scratch / kSettingsFileName;
  testing::WriteFile(file, R"({"remote_config_url": "https://example.org/tuning.json", "player_name": "Ana",
                               "advert_video_ready": "no", "leaderboard_top_duel": "TVLB_other_duel_04"})");
  Settings settings = LoadSettings(file);
  EXPECT_EQ(settings.remoteConfigUrl, "https://example.org/tuning.json");
  EXPECT_EQ(settings.playerName, "Ana");
  EXPECT_TRUE(settings.advertVideoReady);
  EXPECT_EQ(settings.leaderboardTopDuel, "TVLB_other_duel_04");
  EXPECT_EQ(settings.leaderboardTopLevel, Settings().leaderboardTopLevel);

  testing::WriteFile(file, "[\"not\", \"settings\"]");
  EXPECT_EQ(LoadSettings(file).playerName, Settings().playerName);
  // A broken file is kept aside as it stands for its owner to mend, and a whole one replaces it.
  std::vector<std::string> keptAside;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(std::string(kSettingsFileName) + ".corrupt-", 0) == 0) keptAside.push_back(*ReadTextFile(entry.path()));
  }
  EXPECT_EQ(keptAside.size(), 2u) << "the file with a value of the wrong kind, then the one that is no object";
  EXPECT_NE(std::find(keptAside.begin(), keptAside.end(), "[\"not\", \"settings\"]"), keptAside.end());
  EXPECT_EQ(LoadSettings(file).playerName, Settings().playerName);
}

}  // namespace
}  // namespace tarvolo
