// The bot of `tarvolo --headless --autoplay`, and the tally of what happens while it plays.
//
// The bot plays single-player levels as a player with a steady hand would. On the home screen
// it taps the start button where the UI shows it (the tap goes through the UI's hit test like
// a finger's). In a level, while a tap would fire, it follows the muzzle's ray as the gun
// swings and taps in the frame in which the ray passes closest to the centre of the current
// enemy's head. It can be made slower (a reaction time between that moment and the tap) and
// worse (a share of its shots fired on purpose while the gun points well above or below the
// enemy, early or late in the swing). Its own draws come from a generator of its own, seeded
// from the run's seed, so they never change what the game draws.
//
// With a timing error it plays as a person does: it sees the gun swing towards its aim point
// (the head or the chest), foresees the moment the gun will point there, and taps at that
// moment plus an error drawn for each shot, early or late. Like a person it holds its fire
// in a pass in which a boss's spinning shield would stand between the gun and its aim.
//
// Between fights it waits while the character walks to the exit gate, presses the claim
// button of a completed wanted list, after a death presses the continue button, and after a
// game over the replay button. It spins the boss reward wheel and the free slot spin, takes
// the daily and comeback rewards, and skips the preview of the next bosses. When the game's advert service is the scripted one, the bot
// watches every video to its end, so a continue pays; with any other service it leaves the
// video to whoever is watching.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"
#include "engine/object.h"
#include "engine/random.h"

namespace tarvolo {

class Button;
class Collider;
class Engine;
class EnemyController;
class GameController;
class LevelProbe;
struct MuzzleRay;

/// Where on the enemy the bot aims.
enum class AimPoint { Head, Chest };

struct AutoplaySettings {
  /// Game time (unscaled) from the moment the bot sees its shot to its tap.
  float reactionSeconds = 0;
  /// Share of shots, 0 to 1, fired on purpose to miss.
  float missRate = 0;
  /// Standard deviation of the Gaussian error of each tap against the foreseen moment; 0
  /// taps at the moment itself.
  float timingSdSeconds = 0;
  AimPoint aim = AimPoint::Head;
  std::uint64_t seed = 1;
};

/// The player models: "perfect" taps at the best moment at the head, "good" aims at the head
/// with a timing error of 20 ms standard deviation, "casual" at the chest with 45 ms. Nothing
/// for another name.
std::optional<AutoplaySettings> PlayerModel(std::string_view name);
/// "head" or "chest"; nothing for another name.
std::optional<AimPoint> AimPointNamed(std::string_view name);

class AutoplayBot : public InputSource {
 public:
  /// How far off the head's direction the gun must point for a deliberate miss: far enough
  /// that no bullet of a volley drifts onto the enemy, near enough to look like a tap early
  /// or late in the swing.
  static constexpr float kMissLeastDegrees = 20;
  static constexpr float kMissMostDegrees = 45;
  /// The bot does not press a button again sooner than this after pressing one.
  static constexpr float kStartRetrySeconds = 0.5f;

  AutoplayBot(const Engine& engine, AutoplaySettings settings);

  void Feed(long frame, Input& input) override;

  /// The start button the bot would press now: PanelMain's button bound to OnClickStart,
  /// when the home panel shows and the UI's hit test at its centre finds it; else nullptr.
  static Button* StartButton(const Engine& engine, Vector2& screenPoint);
  /// `button` when it shows and the UI's hit test at its centre finds it; else nullptr.
  static Button* PressableButton(const Engine& engine, Button* button, Vector2& screenPoint);
  /// The continue offer's continue button, when the bot could press it now.
  static Button* ContinueButton(const Engine& engine, Vector2& screenPoint);
  /// The game-over panel's replay button, when the bot could press it now.
  static Button* ReplayButton(const Engine& engine, Vector2& screenPoint);
  /// The claim button of a completed wanted list, when the bot could press it now.
  static Button* ClaimButton(const Engine& engine, Vector2& screenPoint);
  /// The button the bot answers a reward panel or the boss preview with, when one shows.
  static Button* PopupButton(const Engine& engine, Vector2& screenPoint);

 private:
  void PressStart(Input& input);
  /// Presses `button` at `point`, not sooner than kStartRetrySeconds after the last press.
  void Press(Input& input, const Button* button, Vector2 point);
  /// Closes a playing scripted video after watching it to its end; true when there was one.
  bool WatchPlayingVideo() const;
  /// Follows the swing while a tap would fire; true when this frame is the one to tap.
  bool ShotIsDue(const LevelProbe& probe);
  /// Whether the bot aims as a person with a timing error does, rather than at the exact
  /// frame in which the ray meets the head.
  bool Anticipates() const;
  /// The person's way: foresees when the ray will point at `aim` and taps at that moment
  /// plus this shot's error; true when this frame is the one to tap.
  bool ForeseenShotIsDue(const MuzzleRay& ray, Vector3 aim, const Collider& head);
  /// A draw of the Gaussian timing error, in seconds.
  double TimingError();
  /// Whether this frame is the one the bot would choose to fire at the head in: the ray meets
  /// the head, at or past its closest to the centre in this pass, with nothing in the way.
  bool ShotSeen(const MuzzleRay& ray, const Collider& head);
  /// Whether the ray points closer to the head's centre now than it will in the next frame.
  bool AtClosestToHead(const MuzzleRay& ray, Vector3 headCentre);
  /// Whether the first thing a bullet along the ray would meet is the enemy (its head, or
  /// its body in front of it).
  bool WayIsClear(const MuzzleRay& ray, const Collider& head) const;
  /// Whether a bullet along the ray gets past the enemy's spinning shield, if it has one, to
  /// the head this far away.
  bool ShieldLetsThrough(const MuzzleRay& ray, float headDistance, const EnemyController& enemy) const;
  void Tap(Input& input) const;

  const Engine& engine_;
  AutoplaySettings settings_;
  Random random_;
  double lastStartPress_ = -1e9;
  /// The current chance to fire: a tap would fire since the last frame that it would not.
  bool inChance_ = false;
  bool deliberateMiss_ = false;
  /// The ray's elevation minus the head's, in degrees, in the previous frame of the chance.
  std::optional<float> lastOffset_;
  /// The ray has passed its closest to the head in this pass and stays on it.
  bool waitingForClearWay_ = false;
  /// When a shot has been seen and waits out the reaction time: the unscaled time to tap.
  std::optional<double> tapAt_;
  /// This shot's timing error, drawn when the gun first swings towards the aim point.
  std::optional<double> timingError_;
  /// The unscaled time of the previous frame of the chance.
  double lastLook_ = 0;
  /// The gun swung towards the aim point in the last frame.
  bool nearing_ = false;
  /// The shield stood in the way at the tap: no tap until the gun has swung away.
  bool holdingFire_ = false;
};

/// What a run has come to, counted from the game's own state and events.
struct PlayCounts {
  int levelsCleared = 0;
  int levelsLost = 0;
  int deaths = 0;
  int continues = 0;
  /// Ordinary enemies; bosses are counted apart.
  int enemiesKilled = 0;
  int bossesKilled = 0;
  /// Volleys: one per tap that fired.
  int shots = 0;
  /// Levels lost because their time limit ran out.
  int timeOuts = 0;
  /// For each time-limited level that came to its end or its boss: the share of its limit
  /// used when the countdown stopped (1 when it ran out).
  std::vector<double> timeLimitUsed;
  /// Hits on an enemy's head, as the game marks them with its head-shot sound; unknown while
  /// the sound setting is off or the audio is not the headless recorder.
  std::optional<int> headShots;

  int levelsEnded() const { return levelsCleared + levelsLost; }
};

class PlayTally {
 public:
  /// Looks at the game after a frame and counts what changed since the last look.
  void Observe(const Engine& engine);
  const PlayCounts& counts() const { return counts_; }
  /// Game time (unscaled) for which the course of the game has stood still: the same scene,
  /// level states, opponent and profile level.
  double stillSeconds() const { return lastLook_ - lastChange_; }

 private:
  /// Where the game stands, as far as the course of a run goes.
  struct Course {
    int scene = -1;
    int gameState = 0;
    int playerState = 0;
    int enemyState = 0;
    int enemyIndex = 0;
    int userLevel = 0;
    bool operator==(const Course&) const = default;
  };
  void WatchCourse(const Engine& engine, const GameController* level);
  void ObserveLevel(GameController& level);
  void ListenForHeadShots(const Engine& engine, const GameController& level);
  void WatchCountdown(const GameController& level);

  PlayCounts counts_;
  Handle<GameController> level_;
  std::optional<int> userLevel_;
  int gameState_ = 0;
  int playerState_ = 0;
  int enemyIndex_ = 0;
  bool playerDead_ = false;
  /// The running countdown of a time-limited level, its whole limit in seconds and what is left.
  bool countdownRunning_ = false;
  double countdownLimit_ = 0;
  double countdownLeft_ = 0;
  int restores_ = 0;
  std::map<std::string, int, std::less<>> headShotSoundsSeen_;  // by clip: its count at the last look
  Course course_;
  double lastChange_ = 0;
  double lastLook_ = 0;
};

}  // namespace tarvolo
