// Remote configuration: the getters answer from the profile until the service is ready, then
// the service's value, kept for the next start; the libcurl service's fetches complete on a
// worker and are answered from their cache for three hours.
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "profile/game_master.h"
#include "profile/profile_fixture.h"
#include "services/curl_remote_config.h"
#include "services/scripted_services.h"
#include "services/service_components.h"
#include "support/scratch_dir.h"

namespace tarvolo {
namespace {

constexpr float kFrame = 1.0f / 60;
// The profile keeps these values under names with the prefix remote_; the service knows the same
// ones without it, as in enable_send_local_push.
constexpr const char* kPushKey = "remote_enable_send_local_push";
constexpr const char* kReviewKey = "remote_time_show_rate_review";

class RemoteConfigTest : public testing::ProfileTest {
 protected:
  RemoteConfigTest() {
    RegisterServiceComponents();
    doubles = InstallScriptedServices(engine);
  }

  /// Runs the frames of `seconds` of game time.
  void RunSeconds(float seconds) { engine.RunFrames(static_cast<long>(seconds / kFrame + 0.5f), kFrame); }

  ScriptedServices doubles;
};

TEST_F(RemoteConfigTest, BeforeTheServiceIsReadyTheGettersAnswerTheDefaultsAndStoreNothing) {
  StartGame();
  // 2.5 seconds are 150 frames, which still lies before the readiness check; the tests that need
  // the service ready run 3.1 seconds.
  RunSeconds(2.5f);
  // Taken after the start, whose own writes must not count.
  const long writes = store().writeCount();
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 5);
  EXPECT_EQ(GameMaster::GetEnableSendLocalPush(), 1);
  EXPECT_EQ(store().writeCount(), writes);
  EXPECT_FALSE(store().HasKey(kPushKey));
  EXPECT_EQ(doubles.remoteConfig->dependencyChecks, 0);
}

TEST_F(RemoteConfigTest, ARefreshBeforeTheServiceIsReadyFetchesNothing) {
  StartGame();
  engine.Step(kFrame);
  GameMaster::RefreshRemoteConfig();
  // Time for a postponed fetch to show itself, yet short enough that the fetch of the start itself
  // cannot be mistaken for it.
  RunSeconds(1);
  EXPECT_EQ(doubles.remoteConfig->fetches, 0);
}

TEST_F(RemoteConfigTest, TheServiceValueIsStoredAndAnsweredOnTheNextStartBeforeTheServiceIsReady) {
  doubles.remoteConfig->remoteValues = {{"enable_send_local_push", "0"}, {"time_show_rate_review", "7"}};
  doubles.remoteConfig->fetchOutcome = FetchOutcome::Canceled;  // the first fetch brings nothing
  StartGame();
  RunSeconds(3.1f);
  EXPECT_EQ(doubles.remoteConfig->fetches, 1);
  EXPECT_EQ(doubles.remoteConfig->lastCacheExpiration, std::chrono::hours(3));
  EXPECT_EQ(doubles.remoteConfig->defaults, (std::map<std::string, std::string>{
                                                {"enable_send_local_push", "1"}, {"time_show_rate_review", "5"}}));
  EXPECT_EQ(GameMaster::GetEnableSendLocalPush(), 1);  // the service's default
  // The fallback of -1 tells a stored value from a missing key: the service's default was kept
  // although the fetch was canceled.
  EXPECT_EQ(SignedPrefs::GetInt(kPushKey, -1), 1);

  doubles.remoteConfig->fetchOutcome = FetchOutcome::Completed;
  GameMaster::RefreshRemoteConfig();
  engine.Step(kFrame);
  EXPECT_EQ(GameMaster::GetEnableSendLocalPush(), 0);
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 7);

  RestartGame();
  // One frame is too few for the service to be ready, so 0 and 7 come from the profile; the
  // defaults would be 1 and 5.
  engine.Step(kFrame);
  EXPECT_EQ(GameMaster::GetEnableSendLocalPush(), 0);
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 7);
}

TEST_F(RemoteConfigTest, AFailedReadinessCheckLeavesTheGettersOnTheProfileForTheRun) {
  doubles.remoteConfig->dependencyStatus = DependencyStatus::UnavailableMissing;
  SignedPrefs::Installation prefs(engine);
  // A value unlike the default of 5, so the answer at the end shows that it was read from the
  // profile.
  prefs.SetInt(kReviewKey, 2);
  StartGame();
  RunSeconds(10);
  GameMaster::RefreshRemoteConfig();
  EXPECT_EQ(doubles.remoteConfig->dependencyChecks, 1);
  EXPECT_EQ(doubles.remoteConfig->fetches, 0);
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 2);
}

TEST_F(RemoteConfigTest, AValueThatIsNotAWholeNumberLeavesTheLastOneStanding) {
  doubles.remoteConfig->remoteValues = {{"time_show_rate_review", "4"}};
  StartGame();
  RunSeconds(3.1f);
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 4);
  // Changes the active value directly, with no fetch. The getter then falls back to the 4 it
  // answered before, not to the default of 5.
  doubles.remoteConfig->active["time_show_rate_review"] = "4.5";
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 4);
}

// The libcurl service reading a file:// document, its fetches awaited on the test's thread.
class CurlRemoteConfigTest : public testing::ProfileTest {
 protected:
  CurlRemoteConfigTest() { WriteDocument(R"({"enable_send_local_push": 0, "time_show_rate_review": 9})"); }

  void WriteDocument(std::string_view json) { testing::WriteFile(documentPath(), json); }
  std::filesystem::path documentPath() const { return scratch / "remote.json"; }
  std::string url() const { return "file://" + documentPath().string(); }
  // Services made one after another in a test share the document and the cache file, so a second
  // one stands for the game after a restart. The defaults are set before a fetch, as GetValue
  // answers them until something is activated.
  std::unique_ptr<CurlRemoteConfig> MakeService() {
    auto service = std::make_unique<CurlRemoteConfig>(engine, url(), scratch / "remote_config.json");
    service->CheckAndFixDependencies([](DependencyStatus status) { EXPECT_EQ(status, DependencyStatus::Available); });
    service->SetDefaults({{"enable_send_local_push", 1}, {"time_show_rate_review", 5}});
    return service;
  }
  /// Fetches and activates; the outcome as the completion reported it.
  static FetchOutcome FetchAndActivate(CurlRemoteConfig& service) {
    // The completion arrives on a worker, so the calling thread waits on the future; a fetch that
    // never completed would block the test for good. Activation is skipped unless the last fetch
    // succeeded, which leaves the earlier values active.
    std::promise<FetchOutcome> outcome;
    service.Fetch(std::chrono::hours(3), [&outcome](FetchOutcome result) { outcome.set_value(result); });
    const FetchOutcome result = outcome.get_future().get();
    if (service.lastFetchStatus() == LastFetchStatus::Success) service.ActivateFetched();
    return result;
  }

  testing::ScratchDir scratch;
};

TEST_F(CurlRemoteConfigTest, FetchedValuesAreAnsweredFromTheCacheForThreeHoursAlsoAfterARestart) {
  auto service = MakeService();
  EXPECT_EQ(service->GetValue("time_show_rate_review"), "5");
  ASSERT_EQ(FetchAndActivate(*service), FetchOutcome::Completed);
  EXPECT_EQ(service->GetValue("time_show_rate_review"), "9");
  EXPECT_EQ(service->GetValue("enable_send_local_push"), "0");

  WriteDocument(R"({"time_show_rate_review": 3})");
  // One second short of the three hours: the fetch reports Completed but is answered from the
  // cache file, so the value is the old 9 and not the 3 now in the document.
  clock().Advance(3 * 3600 - 1);
  auto restarted = MakeService();
  ASSERT_EQ(FetchAndActivate(*restarted), FetchOutcome::Completed);
  EXPECT_EQ(restarted->GetValue("time_show_rate_review"), "9");

  // At exactly 10800 seconds the cache no longer counts and the document is read again.
  clock().Advance(1);
  ASSERT_EQ(FetchAndActivate(*restarted), FetchOutcome::Completed);
  EXPECT_EQ(restarted->GetValue("time_show_rate_review"), "3");
  EXPECT_EQ(restarted->GetValue("enable_send_local_push"), "1");  // gone from the document: the default
}

TEST_F(CurlRemoteConfigTest, AFailedFetchKeepsTheCurrentValues) {
  auto service = MakeService();
  ASSERT_EQ(FetchAndActivate(*service), FetchOutcome::Completed);
  // Valid JSON but no object, so the fetch faults. Four hours on, the cache has run out and cannot
  // hide that.
  WriteDocument("[1, 2]");
  clock().Advance(4 * 3600);
  EXPECT_EQ(FetchAndActivate(*service), FetchOutcome::Faulted);
  EXPECT_EQ(service->lastFetchStatus(), LastFetchStatus::Failure);
  EXPECT_EQ(service->GetValue("time_show_rate_review"), "9");
}

TEST_F(CurlRemoteConfigTest, WithoutAUrlTheServiceIsNotAvailable) {
  CurlRemoteConfig service(engine, "", scratch / "remote_config.json");
  // Starts at the opposite answer, so the check fails if the callback has not run by the time the
  // method returns.
  DependencyStatus status = DependencyStatus::Available;
  service.CheckAndFixDependencies([&status](DependencyStatus result) { status = result; });
  EXPECT_EQ(status, DependencyStatus::UnavailableDisabled);
}

// The whole way: the worker's completion reaches the controller, which applies it in a frame.
TEST_F(CurlRemoteConfigTest, TheControllerActivatesAFetchThatCompletesOnAWorker) {
  RegisterServiceComponents();
  ServicesOf(engine).remoteConfig = std::make_unique<CurlRemoteConfig>(engine, url(), scratch / "remote_config.json");
  StartGame();
  engine.RunFrames(185, kFrame);
  // Game time comes from the steps, but the worker needs real time: each round sleeps 2 ms, then
  // steps a frame in which a finished fetch can be applied. The loop ends as soon as the 9 appears
  // and gives up after 500 rounds, at least a second.
  for (int frame = 0; frame < 500 && GameMaster::GetTimeShowRateReview() != 9; ++frame) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    engine.Step(kFrame);
  }
  EXPECT_EQ(GameMaster::GetTimeShowRateReview(), 9);
  EXPECT_EQ(GameMaster::GetEnableSendLocalPush(), 0);
}

}  // namespace
}  // namespace tarvolo
