// Analytics and attribution on the desktop: one JSON line per event under the data folder,
// with the event's name exactly as the game reports it.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "profile/game_master.h"
#include "profile/profile_fixture.h"
#include "services/json_lines_reports.h"
#include "services/service_set.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

// Parses each line as its own JSON document; parse throws on a line that is not JSON, which fails
// the test. A missing file gives no lines.
std::vector<nlohmann::json> LinesOf(const std::filesystem::path& file) {
  std::vector<nlohmann::json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

class ReportsTest : public testing::ProfileTest {
 protected:
  ReportsTest() {
    // The file-writing services are in place before a test starts the game, and both write into
    // the test's own scratch folder.
    ServiceSet& services = ServicesOf(engine);
    services.analytics = std::make_unique<JsonLinesAnalytics>(engine, scratch / kAnalyticsFileName);
    services.attribution = std::make_unique<JsonLinesAttribution>(engine, scratch / kAttributionFileName);
  }

  testing::ScratchDir scratch;
};

TEST_F(ReportsTest, AnalyticsEventsAreAppendedWithTheirExactNames) {
  StartGame();
  engine.Step(1.0f / 60);
  // The odd spelling in Continus_by_ads belongs to the name: a corrected one would be another
  // event.
  for (const char* name : {"User_play_level_7", "User_clear_level_8", "Continus_by_ads", "Continus_by_ads_lv_7",
                           "click_online_duel"}) {
    GameMaster::LogEventAction(name);
  }
  const std::int64_t now = testing::kFirstStartSeconds;
  // Comparing the whole list also shows that the start-up itself adds no analytics line. The order
  // of keys within an object does not matter to the comparison.
  EXPECT_EQ(LinesOf(scratch / kAnalyticsFileName),
            (std::vector<nlohmann::json>{{{"event", "User_play_level_7"}, {"time", now}},
                                         {{"event", "User_clear_level_8"}, {"time", now}},
                                         {{"event", "Continus_by_ads"}, {"time", now}},
                                         {{"event", "Continus_by_ads_lv_7"}, {"time", now}},
                                         {{"event", "click_online_duel"}, {"time", now}}}));
}

TEST_F(ReportsTest, AttributionStartsAtStartUpAndReportsEachLevelUp) {
  ServicesOf(engine).attribution->LogEvent("LEVEL_UP", {{"Level", "2"}});  // not started yet: dropped
  StartGame();
  engine.Step(1.0f / 60);
  clock().Advance(60);
  GameMaster::AttributionLogLevelUp(8);
  const std::int64_t now = testing::kFirstStartSeconds;
  // The start line stands first and there is no line with level 2. The number 8 is reported as
  // text, and the two times differ by the 60 seconds the clock advanced.
  EXPECT_EQ(LinesOf(scratch / kAttributionFileName),
            (std::vector<nlohmann::json>{
                {{"event", "start"}, {"app_id", "games.tarvolo.shooter"}, {"time", now}},
                {{"event", "LEVEL_UP"}, {"values", {{"Level", "8"}}}, {"time", now + 60}}}));
}

}  // namespace
}  // namespace tarvolo
