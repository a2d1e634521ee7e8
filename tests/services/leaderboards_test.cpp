// Leaderboards: sign-in with the settings' player name, best scores kept in SQLite across a
// reopen, nothing posted without a sign-in, and our own leaderboard screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"
#include "profile/profile_fixture.h"
#include "services/sqlite_leaderboards.h"
#include "services/service_set.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

// Length of one simulated frame in seconds, at 60 frames per second.
constexpr float kFrame = 1.0f / 60;

// Each start within a test replaces the leaderboard service but opens the same database file, so a
// second sign-in also acts as a reopen. gtest builds a new fixture for each test, which gives each
// one its own scratch folder.
class LeaderboardsTest : public testing::ProfileTest {
 protected:
  /// A run of the game whose leaderboards sign in as `player` (none when empty).
  SqliteLeaderboards& StartSignedInAs(std::string player) {
    Settings settings;
    settings.playerName = std::move(player);
    auto boards = std::make_unique<SqliteLeaderboards>(engine, scratch / "leaderboards.db", settings);
    // Taken before the pointer is moved away; the object itself stays where it is. Use the
    // reference only until the next start, which puts another service in its place.
    SqliteLeaderboards& running = *boards;
    // Installed before the restart, so that the new run of the game finds this service.
    ServicesOf(engine).leaderboards = std::move(boards);
    RestartGame();
    // 62 frames of 1/60 s make about 1.03 s, just past the moment of sign-in; 60 would land right
    // on the edge.
    engine.RunFrames(62, kFrame);  // the sign-in comes 1 s after the start
    return running;
  }
  static std::vector<std::string> TextsUnder(GameObject& root) {
    std::vector<std::string> texts;
    for (Text* text : root.GetComponentsInChildren<Text>()) texts.push_back(text->text);
    return texts;
  }

  testing::ScratchDir scratch;
  // Supplies the board ids for the queries. They match those of the running service, whose
  // settings differ in the player name alone.
  const Settings defaults;
};

TEST_F(LeaderboardsTest, WithoutASignInNothingIsPosted) {
  SqliteLeaderboards& boards = StartSignedInAs("");
  EXPECT_FALSE(boards.signedIn());
  // These go through the game's normal calls, so the empty boards below show that the scores were
  // held back.
  GameMaster::UpdateBestScore(120);
  GameMaster::UpdateTopLevel(8);
  EXPECT_TRUE(boards.TopScores(defaults.leaderboardBestScore, 10).empty());
  EXPECT_TRUE(boards.TopScores(defaults.leaderboardTopLevel, 10).empty());
  EXPECT_EQ(GameMaster::UserNameLeaderboard(), "");
}

TEST_F(LeaderboardsTest, EachPlayersBestScoreIsKeptAcrossAReopen) {
  SqliteLeaderboards& ana = StartSignedInAs("Ana");
  EXPECT_TRUE(ana.signedIn());
  EXPECT_EQ(GameMaster::UserNameLeaderboard(), "Ana");
  GameMaster::UpdateBestScore(120);
  GameMaster::UpdateBestScore(80);  // lower: the board keeps 120
  GameMaster::UpdateTopLevel(8);
  GameMaster::UpdateTopDuel(300);

  SqliteLeaderboards& bo = StartSignedInAs("Bo");
  GameMaster::UpdateBestScore(150);
  // Lower than Ana's 8 but still recorded, because a best score is kept per player and not per
  // board.
  GameMaster::UpdateTopLevel(3);
  // Highest score first, whoever posted first: Bo's 150 stands above Ana's 120, while on the level
  // board Ana's 8 stands above Bo's 3. Ana's rows were written by the earlier service, so they
  // come from the file.
  EXPECT_EQ(bo.TopScores(defaults.leaderboardBestScore, 10), (std::vector<BoardScore>{{"Bo", 150}, {"Ana", 120}}));
  EXPECT_EQ(bo.TopScores(defaults.leaderboardTopLevel, 10), (std::vector<BoardScore>{{"Ana", 8}, {"Bo", 3}}));
  EXPECT_EQ(bo.TopScores(defaults.leaderboardTopDuel, 10), (std::vector<BoardScore>{{"Ana", 300}}));
  // The limit cuts from the bottom, leaving the leader.
  EXPECT_EQ(bo.TopScores(defaults.leaderboardBestScore, 1), (std::vector<BoardScore>{{"Bo", 150}}));
}

TEST_F(LeaderboardsTest, TheScreenListsTheBestScoreBoardAndCloses) {
  // Ana's score is posted in an earlier run, so the screen has a row that is not the local
  // player's.
  StartSignedInAs("Ana");
  GameMaster::UpdateBestScore(120);
  SqliteLeaderboards& bo = StartSignedInAs("Bo");
  GameMaster::UpdateBestScore(90);
  GameMaster::ShowLeaderBoard();
  engine.Step(kFrame);
  LeaderboardScreen* screen = bo.screen();
  ASSERT_NE(screen, nullptr);
  std::vector<std::string> texts = TextsUnder(screen->gameObject());
  // Looks for the title and both rows with rank, name and score. This proves that the texts are
  // present, not where they stand.
  for (const char* shown : {"BEST SCORE", "1", "Ana", "120", "2", "Bo", "90"}) {
    EXPECT_NE(std::find(texts.begin(), texts.end(), shown), texts.end()) << shown;
  }
  // The local player's row stands out.
  EXPECT_EQ(engine.Find("LeaderboardScreen/Card/Row1")->GetComponent<Image>(), nullptr);
  // Bo is signed in and ranks second with 90 against 120, so the second row is the one with an
  // Image behind it.
  EXPECT_NE(engine.Find("LeaderboardScreen/Card/Row2")->GetComponent<Image>(), nullptr);

  GameObject* close = engine.Find("LeaderboardScreen/Card/btnClose");
  ASSERT_NE(close, nullptr);
  close->GetComponent<Button>()->Click();
  // Runs one frame after the click before checking that both the service's pointer and the scene
  // object are gone.
  engine.Step(kFrame);
  EXPECT_EQ(bo.screen(), nullptr);
  EXPECT_EQ(engine.Find("LeaderboardScreen"), nullptr);
}

}  // namespace
}  // namespace tarvolo
