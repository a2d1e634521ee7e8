/*
 * Plays one online duel by pressing the game's own buttons, from the home screen to the result and
 * back. On each frame Feed either watches a video, plays in the arena or looks for the way to a
 * duel, and notes the result or a lost connection. StepDuelUntilDone drives the engine and asks
 * stopReason after each step, so the notes made in Feed decide when the run ends.
 * StartDuelAutoplay has to come first, as it installs the scripted adverts and the bot.
 */
#include "app/duel_autoplay.h"

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/autoplay_bot.h"
#include "app/headless_runner.h"
#include "duel/duel_probe.h"
#include "duel/matching_room_controller.h"
#include "duel/online_arena_controller.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "home/home_controller.h"
#include "profile/game_master.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// A panel that no longer exists counts as hidden, and so does one under an inactive parent.
bool Shows(const Handle<GameObject>& panel) {
  const GameObject* object = panel.Get();
  return object && object->activeInHierarchy();
}

/// A playing scripted video is watched to its end, as the level's bot does.
bool WatchPlayingVideo(const Engine& engine) {
  const ServiceSet* services = engine.GetSystem<ServiceSet>();
  auto* video = services ? dynamic_cast<ScriptedRewardedAds*>(services->rewardedAds.get()) : nullptr;
  if (!video || !video->playing) return false;
  video->WatchToEnd();
  return true;
}

const MatchingRoomController* Matchmaker(const Engine& engine) {
  return engine.FindObjectOfType<MatchingRoomController>();
}

}  // namespace

// won_ is empty until a result is seen. A defeat also fills it, so the bot does not set out for a
// second duel after either result.
void DuelAutoplayBot::Feed(long /*frame*/, Input& input) {
  if (WatchPlayingVideo(engine_)) return;
  if (OnlineArenaController::Of(engine_) != nullptr) {
    PlayInArena(input);
    return;
  }
  if (!won_) GoToDuel(input);
}

void DuelAutoplayBot::PlayInArena(Input& input) {
  const OnlineArenaController& arena = *OnlineArenaController::Of(engine_);
  // Tested before the connection panel, so a duel with a result on screen is not noted as a lost
  // connection.
  if (Shows(arena.PanelWin) || Shows(arena.PanelLose)) {
    won_ = Shows(arena.PanelWin);
    PressButtonBoundTo(input, "OnClickExit");
    return;
  }
  if (Shows(arena.PanelDisconnected)) {
    connectionLost_ = true;
    return;
  }
  if (Shows(arena.PanelNotFound)) {
    PressButtonBoundTo(input, "OnClickWaitFriend");
    return;
  }
  if (DuelProbe(engine_).AimIsOnHead()) {
    // A shot is a tap in the middle of the screen. It bypasses Press, so the retry interval does
    // not hold it back.
    const Vector2 centre = engine_.screenSize() * 0.5f;
    input.QueuePress(centre);
    input.QueueRelease(centre);
  }
}

void DuelAutoplayBot::GoToDuel(Input& input) {
  Vector2 point;
  // A popup is dealt with first, and nothing else is tried on that frame even if Press holds the
  // tap back.
  if (AutoplayBot::PopupButton(engine_, point)) {
    Press(input, point);
    return;
  }
  const MatchingRoomController* matchmaker = Matchmaker(engine_);
  // Nothing to press here: the bot waits for the connection, and stopReason ends the run when it
  // fails.
  if (matchmaker && (Shows(matchmaker->PanelConnecting) || Shows(matchmaker->PanelDisconnected))) return;
  // Fewer coins than the fee: the home screen offers an advert for coins.
  if (PressButtonBoundTo(input, "OnClickWatchAdsEnoughCoin")) return;
  // The button that asks for confirmation comes last, so it is tried only when neither of the
  // others can be pressed.
  if (PressButtonBoundTo(input, "OnClickOpenOnlineArena")) return;
  PressButtonBoundTo(input, "OnClickShowConfirmArena");
}

// Returns true once a pressable button bound to `method` is found, even when Press holds the tap
// back. Callers then stay with that button instead of moving on to the next choice.
bool DuelAutoplayBot::PressButtonBoundTo(Input& input, const char* method) {
  for (Button* button : engine_.FindObjectsOfType<Button>()) {
    bool bound = false;
    for (const ClickBinding& binding : button->onClick) bound = bound || binding.method == method;
    Vector2 point;
    if (!bound || !AutoplayBot::PressableButton(engine_, button, point)) continue;
    Press(input, point);
    return true;
  }
  return false;
}

void DuelAutoplayBot::Press(Input& input, Vector2 point) {
  const double now = engine_.time().unscaledTime;
  // One interval for all buttons, giving the game time to react before the next press. Unscaled
  // time keeps it independent of the game's time scale.
  if (now - lastPress_ < kPressRetrySeconds) return;
  lastPress_ = now;
  input.QueuePress(point);
  input.QueueRelease(point);
}

// An empty string means the run goes on. An unreachable server counts only before a result is
// known.
std::string DuelAutoplayBot::stopReason() const {
  if (connectionLost_) return "the connection to the room server was lost during the duel";
  const MatchingRoomController* matchmaker = Matchmaker(engine_);
  if (!won_ && matchmaker && Shows(matchmaker->PanelDisconnected)) return "the room server could not be reached";
  // Back home after the duel, with its coins credited.
  if (won_ && OnlineArenaController::Of(engine_) == nullptr && engine_.FindObjectOfType<HomeController>() != nullptr &&
      GameMaster::HaveAddCoins() == 0) {
    return "the duel has ended";
  }
  return {};
}

std::string DuelAutoplayBot::result() const {
  if (!won_) return "none";
  return *won_ ? "win" : "lose";
}

// WatchPlayingVideo recognises only the scripted adverts, hence the replacement. The engine gets a
// plain pointer, so the caller must keep the bot alive while it is the input source.
std::unique_ptr<DuelAutoplayBot> StartDuelAutoplay(Engine& engine) {
  ServicesOf(engine).rewardedAds = std::make_unique<ScriptedRewardedAds>();
  auto bot = std::make_unique<DuelAutoplayBot>(engine);
  engine.SetInputSource(bot.get());
  return bot;
}

std::string StepDuelUntilDone(Engine& engine, const DuelAutoplayBot& bot, long frames) {
  const auto started = std::chrono::steady_clock::now();
  for (long frame = 0; frame < frames; ++frame) {
    // Each due time is counted from the start, so sleep errors do not add up, and after a slow
    // frame the next ones run without waiting until they catch up. At a speed-up of 2, frame 120
    // of 1/60 s would be due after 1 second.
    const std::chrono::duration<double> due(static_cast<double>(frame) * kHeadlessFrameSeconds / kHeadlessDuelSpeedUp);
    std::this_thread::sleep_until(started + std::chrono::duration_cast<std::chrono::steady_clock::duration>(due));
    engine.Step(kHeadlessFrameSeconds);
    if (std::string reason = bot.stopReason(); !reason.empty()) return reason;
  }
  return "the frame limit was reached";
}

// Score and streak are read from GameMaster at the time of the call, so this belongs after the
// run.
void AddDuelSummary(nlohmann::json& summary, const DuelAutoplayBot& bot) {
  summary["duel_result"] = bot.result();
  summary["duel_score"] = GameMaster::DuelScore();
  summary["duel_streak"] = GameMaster::DuelWinNumber();
}

}  // namespace tarvolo
