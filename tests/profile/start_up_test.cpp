// GameMaster before its first frame: the outside services start in a fixed order, and their
// answers reach the profile and the advert handlers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "profile/game_master.h"
#include "profile_fixture.h"
#include "services/service_set.h"

namespace tarvolo {
namespace {

using Journal = std::vector<std::string>;

// Answers at once: SignIn calls done before it returns, with signedIn_ already true, so a handler
// that asks signedIn() gets the new state. Every call except that query leaves a line in the
// journal, which is how the tests see the order of calls.
class RecordingLeaderboards : public LeaderboardService {
 public:
  explicit RecordingLeaderboards(Journal& journal) : journal_(journal) {}
  void Activate() override { journal_.push_back("leaderboards activate"); }
  void SignIn(std::function<void(bool, std::string)> done) override {
    journal_.push_back("leaderboards sign in");
    signedIn_ = true;
    done(true, "Ana");
  }
  bool signedIn() const override { return signedIn_; }
  void ReportScore(std::string_view boardId, std::int64_t score, std::function<void(bool)> done) override {
    journal_.push_back("report " + std::string(boardId) + " " + std::to_string(score));
    done(true);
  }
  void ShowLeaderboard(std::string_view boardId) override { journal_.push_back("show " + std::string(boardId)); }

 private:
  // Shared with the other doubles and owned by the fixture, so calls to different services land in
  // one sequence.
  Journal& journal_;
  bool signedIn_ = false;
};

class RecordingAds : public RewardedAdService {
 public:
  explicit RecordingAds(Journal& journal) : journal_(journal) {}
  void SetCallbacks(RewardedAdCallbacks callbacks) override {
    journal_.push_back("ads callbacks");
    callbacks_ = std::move(callbacks);
  }
  std::string Initialize() override {
    journal_.push_back("ads initialize");
    return "ready";
  }
  bool IsRewardedVideoReady() const override { return true; }
  // Plays a whole video inside the call: the reward first, then the closing. It uses the callbacks
  // kept by SetCallbacks, so that call has to come first.
  void ShowRewardedVideo(std::string_view /*placement*/) override {
    callbacks_.rewardGranted();
    callbacks_.closed();
  }

 private:
  Journal& journal_;
  RewardedAdCallbacks callbacks_;
};

class RecordingAttribution : public AttributionService {
 public:
  explicit RecordingAttribution(Journal& journal) : journal_(journal) {}
  void SetDeveloperKey(std::string_view key) override { journal_.push_back("attribution key " + std::string(key)); }
  void SetDebugLogging(bool enabled) override { journal_.push_back(enabled ? "attribution debug on" : "off"); }
  void SetAppId(std::string_view appId) override { journal_.push_back("attribution app " + std::string(appId)); }
  // Only the callback object's name is journalled. The key is left out here because
  // SetDeveloperKey already records it.
  void Start(std::string_view /*key*/, std::string_view callbackObject) override {
    journal_.push_back("attribution start " + std::string(callbackObject));
  }
  void LogEvent(std::string_view name, const std::map<std::string, std::string>& values) override {
    // at() throws when an event has no "Level" value, so this double suits only events that carry
    // one.
    journal_.push_back("attribution " + std::string(name) + " Level=" + values.at("Level"));
  }

 private:
  Journal& journal_;
};

// RemoteConfigController is added by type, with no constructor argument to carry a journal, so it
// reaches the journal through this pointer. The pointer must be set before either journalling
// method runs, as neither checks for null.
Journal* remoteConfigJournal = nullptr;

// Stands in for the remote configuration component; GameMaster finds it by its interface.
class RemoteConfigController : public Component, public RemoteConfigFront {
  TARVOLO_COMPONENT(RemoteConfigController)
 public:
  void RunInitializeService() override { remoteConfigJournal->push_back("remote config start"); }
  void FetchData() override { remoteConfigJournal->push_back("remote config fetch"); }
  // Every value reads as its neverSeenDefault, whether or not FetchData was called.
  int GetInt(const RemoteIntValue& value) override { return value.neverSeenDefault; }
};

const MethodTable& RemoteConfigController::Methods() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const MethodTable table = MethodTable()
                                       .Add("RunInitializeService", &RemoteConfigController::RunInitializeService)
                                       .Add("FetchData", &RemoteConfigController::FetchData);
  return table;
}

class StartUpTest : public testing::ProfileTest {
 protected:
  // The base class is already built here, so the engine exists. The doubles replace its services
  // before a test body can call StartGame.
  StartUpTest() {
    remoteConfigJournal = &journal;
    ServiceSet& services = ServicesOf(engine);
    services.leaderboards = std::make_unique<RecordingLeaderboards>(journal);
    services.rewardedAds = std::make_unique<RecordingAds>(journal);
    services.attribution = std::make_unique<RecordingAttribution>(journal);
  }
  // The journal dies with the fixture, so the pointer is cleared rather than left on a destroyed
  // vector for the next test.
  ~StartUpTest() override { remoteConfigJournal = nullptr; }

  Journal journal;
};

TEST_F(StartUpTest, StartsTheOutsideServicesInOrderAndSignsInOneSecondLater) {
  GameMaster* master = StartGame();
  master->gameObject().AddComponent<RemoteConfigController>();
  // The component and the music are added before the first Step, because their start-up lines are
  // expected in that very frame.
  master->SetBackgroundMusic(std::make_unique<testing::RecordingMusic>(journal));
  engine.Step(1.0f / 60);
  // The whole journal is compared, so an extra, missing or swapped call fails as well.
  EXPECT_EQ(journal, (Journal{"leaderboards activate", "music play", "remote config start", "ads callbacks",
                              "ads initialize", "attribution key " + Settings().attributionDeveloperKey,
                              "attribution debug on", "attribution app " + Settings().appId,
                              "attribution start GameMaster"}));
  journal.clear();
  GameMaster::UpdateBestScore(120);  // not signed in yet: nothing posted
  // With the Step above, 59 frames have run at the empty check and 61 after the next two, so
  // signing in has to fall in the 60th or 61st frame.
  engine.RunFrames(58);
  EXPECT_TRUE(journal.empty());
  engine.RunFrames(2);
  EXPECT_EQ(journal, (Journal{"leaderboards sign in"}));
  EXPECT_EQ(GameMaster::UserNameLeaderboard(), "Ana");
  // The name must reach the stored profile too, not just the getter.
  EXPECT_EQ(store().GetString("user_name_leaderboard"), "Ana");

  GameMaster::UpdateBestScore(120);
  GameMaster::UpdateTopLevel(8);
  GameMaster::RefreshRemoteConfig();
  GameMaster::AttributionLogLevelUp(8);
  // The journal was not cleared after signing in, so that line is still first. The same score of
  // 120 that left no trace before is now reported.
  EXPECT_EQ(journal, (Journal{"leaderboards sign in", "report " + master->leaderboardID + " 120",
                              "report " + master->leaderboardIDTopLevel + " 8", "remote config fetch",
                              "attribution LEVEL_UP Level=8"}));
}

TEST_F(StartUpTest, RewardedVideoCallbacksReachTheHandlers) {
  StartGame();
  engine.Step(1.0f / 60);
  Journal paid;
  // The handlers are set after the frame in which the services start, so this covers handlers that
  // arrive later than the ad callbacks.
  GameMaster::SetRewardedAdHandlers([&paid] { paid.push_back("granted"); }, [&paid] { paid.push_back("closed"); });
  ServicesOf(engine).rewardedAds->ShowRewardedVideo("rw_default");
  EXPECT_EQ(paid, (Journal{"granted", "closed"}));
}

// Installs no recording doubles, so the services are the ones ProfileTest leaves in place.
class StartUpOffline : public testing::ProfileTest {};

TEST_F(StartUpOffline, RunsThroughWhenNoServiceIsAvailable) {
  StartGame();
  // Twice the 60 frames or so that signing in takes, so that moment passes too. The three calls
  // below have no result to check: they only have to return.
  engine.RunFrames(120);
  GameMaster::UpdateBestScore(50);
  GameMaster::ShowLeaderBoard();
  GameMaster::LogEventAction("User_play_level_1");
  EXPECT_EQ(GameMaster::UserNameLeaderboard(), "");
  EXPECT_FALSE(ServicesOf(engine).rewardedAds->IsRewardedVideoReady());
}

}  // namespace
}  // namespace tarvolo
