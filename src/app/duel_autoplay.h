// The bot of `tarvolo --headless --autoplay --duel`. On the home screen it presses DUEL and
// then PLAY where the UI shows them, as a player does, after watching an advert for coins when
// it holds fewer than the entry fee. In the duel scene it waits for the opponent (pressing
// "wait" when the not-found panel offers it), taps when the muzzle's ray meets the current
// enemy's head, and once the result panel shows it presses EXIT, so that the home screen
// credits what the duel won. Its run ends back on the home screen after one duel, or when
// the room server cannot be reached or the connection drops.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "app/options.h"
#include "engine/input.h"

namespace tarvolo {

class Button;
class Engine;

class DuelAutoplayBot : public InputSource {
 public:
  /// The bot does not press a button again sooner than this after pressing one.
  static constexpr float kPressRetrySeconds = 0.5f;

  explicit DuelAutoplayBot(const Engine& engine) : engine_(engine) {}

  void Feed(long frame, Input& input) override;

  /// Why the run is over, or empty while the duel goes on.
  std::string stopReason() const;
  /// "win" or "lose" once a result panel showed; "none" otherwise.
  std::string result() const;

 private:
  void PlayInArena(Input& input);
  void GoToDuel(Input& input);
  /// Presses the visible button bound to `method`; false when none can be pressed now.
  bool PressButtonBoundTo(Input& input, const char* method);
  void Press(Input& input, Vector2 point);

  const Engine& engine_;
  double lastPress_ = -1e9;
  std::optional<bool> won_;
  bool connectionLost_ = false;
};

/// Hands the game to the duel bot: it becomes the engine's input source (the caller clears it
/// before the bot goes), and the scripted advert service takes the desktop's place.
std::unique_ptr<DuelAutoplayBot> StartDuelAutoplay(Engine& engine);

/// How many times faster than real time a headless duel runs. The room server measures what a
/// player sends per second of its own clock, so a game that ran as fast as it could would
/// send like a flood; at this pace a duel sends a few times what a window sends, well inside
/// the server's limits.
inline constexpr double kHeadlessDuelSpeedUp = 4;

/// Steps `engine` at the headless frame time, kHeadlessDuelSpeedUp times faster than real time,
/// until the bot's run is over or `frames` have passed. Returns why it stopped.
std::string StepDuelUntilDone(Engine& engine, const DuelAutoplayBot& bot, long frames);

/// Adds "duel_result", "duel_score" and "duel_streak" to a run's summary.
void AddDuelSummary(nlohmann::json& summary, const DuelAutoplayBot& bot);

}  // namespace tarvolo
