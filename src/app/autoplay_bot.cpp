#include "app/autoplay_bot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "level/def_controller.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/gun_controller.h"
#include "level/layers.h"
#include "level/level_probe.h"
#include "level/player_controller.h"
#include "level/scoring_tables.h"
#include "profile/game_master.h"
#include "services/scripted_services.h"
#include "services/service_set.h"

namespace tarvolo {

namespace {

// Longer than any fight: the ray only has to reach the enemy's post.
constexpr float kRayReach = 100;
// The shield check follows a bullet in steps this long, each reaching back this far (a ray
// that starts inside a panel would not meet it), turned this much either way.
constexpr float kShieldCheckStepSeconds = 1.0f / 240;
constexpr float kShieldStepOverlap = 0.15f;
constexpr float kShieldSlackDegrees = 4;
// About the widest bullet's radius: a ray that passes closer to a panel than this, a bullet does not.
constexpr float kBulletAllowance = 0.15f;
// Mixed into the run's seed so the bot's draws do not mirror the game's.
constexpr std::uint64_t kBotSeedSalt = 0x5b07'a1d0'0000'0001ULL;
// The chest point stands this high above the feet of a figure of size 1.
constexpr float kChestHeight = 0.6f;
constexpr float kGoodTimingSdSeconds = 0.020f;
constexpr float kCasualTimingSdSeconds = 0.045f;

// The reward panels' buttons the bot answers, under the UI root, first match first: it takes
// every prize as offered, plays a free slot spin, declines the adverts that would double a
// prize or spin again, and keeps its gun (a prize may be weaker than what it has).
constexpr std::string_view kPopupButtons[] = {
    "BossRewardSpin/RewardItemPanel/btnCloseItem",
    "BossRewardSpin/RewardItemPanel/btnCloseNoAds",
    "BossRewardSpin/RewardItemPanel/btnClose",
    "BossRewardSpin/SpinerPanel/btnClose1",
    "BossRewardSpin/SpinerPanel/btnStartSpin",
    "DailyReward/PanelDailyReward/Card/btnCloseNoAds",
    "DailyReward/PanelDailyReward/Card/btnClose",
    "ComebackReward/PanelComebackReward/Card/btnClose",
    "PanelSlotMachine/PanelWinReward/Card/btnCloseItem",
    "PanelSlotMachine/PanelWinReward/Card/btnCloseCoin",
    "PanelSlotMachine/Card/btnStartFree",
    "PanelSlotMachine/Card/btnClose",
    "PanelSlotMachine/Card/btnCancel",
    "HomePopups/PanelPopupRateApp/Card/btnLater",
};

float ElevationDegrees(Vector3 unit) { return std::asin(Mathf::Clamp(unit.y, -1.0f, 1.0f)) * Mathf::Rad2Deg; }

bool RayMeets(const WorldShape& shape, const MuzzleRay& ray) {
  float distance = 0;
  Vector3 normal;
  return RayIntersect(shape, ray.origin, ray.direction, kRayReach, distance, normal);
}

WorldShape GrownByABullet(WorldShape shape) {
  if (shape.kind == WorldShape::Kind::Box) {
    shape.halfExtents = shape.halfExtents + Vector3::one() * kBulletAllowance;
  } else {
    shape.radius += kBulletAllowance;
  }
  return shape;
}

// Where a bot that aims at `aim` wants the gun to point on the enemy whose head this is.
Vector3 AimPointOf(const Collider& head, AimPoint aim) {
  const Vector3 headCentre = head.worldShape().a;
  const EnemyController* enemy = head.gameObject().GetComponentInParent<EnemyController>();
  if (aim == AimPoint::Head || !enemy) return headCentre;
  const Animator* model = enemy->ani.Get();
  const float size = model ? model->transform().lossyScale().y : 1.0f;
  return enemy->transform().position() + Vector3::up() * (kChestHeight * size);
}

}  // namespace

std::optional<AutoplaySettings> PlayerModel(std::string_view name) {
  if (name == "perfect") return AutoplaySettings{};
  if (name == "good") return AutoplaySettings{.timingSdSeconds = kGoodTimingSdSeconds};
  if (name == "casual") return AutoplaySettings{.timingSdSeconds = kCasualTimingSdSeconds, .aim = AimPoint::Chest};
  return std::nullopt;
}

std::optional<AimPoint> AimPointNamed(std::string_view name) {
  if (name == "head") return AimPoint::Head;
  if (name == "chest") return AimPoint::Chest;
  return std::nullopt;
}

AutoplayBot::AutoplayBot(const Engine& engine, AutoplaySettings settings)
    : engine_(engine), settings_(settings), random_(settings.seed ^ kBotSeedSalt) {}

void AutoplayBot::Feed(long /*frame*/, Input& input) {
  const LevelProbe probe(engine_);
  if (!probe.present() || !probe.stopReason().empty()) return;
  if (WatchPlayingVideo()) return;
  Vector2 point;
  if (const Button* button = PopupButton(engine_, point)) {
    inChance_ = false;
    Press(input, button, point);
    return;
  }
  if (probe.gameState() == GameController::kGameNotRunning) {
    inChance_ = false;
    if (const Button* button = ContinueButton(engine_, point)) Press(input, button, point);
    else PressStart(input);
    return;
  }
  if (probe.gameState() == GameController::kGameCleared) {
    if (const Button* button = ClaimButton(engine_, point)) Press(input, button, point);
    return;
  }
  if (probe.gameState() == GameController::kGameOver) {
    if (const Button* button = ReplayButton(engine_, point)) Press(input, button, point);
    return;
  }
  if (ShotIsDue(probe)) Tap(input);
}

bool AutoplayBot::WatchPlayingVideo() const {
  const ServiceSet* services = engine_.GetSystem<ServiceSet>();
  auto* video = services ? dynamic_cast<ScriptedRewardedAds*>(services->rewardedAds.get()) : nullptr;
  if (!video || !video->playing) return false;
  video->WatchToEnd();
  return true;
}

Button* AutoplayBot::PressableButton(const Engine& engine, Button* button, Vector2& screenPoint) {
  if (!button || !button->gameObject().activeInHierarchy()) return nullptr;
  const auto* place = button->gameObject().GetComponent<RectTransform>();
  if (!place) return nullptr;
  screenPoint = place->screenRect().center();
  return UiSystem::ButtonAt(engine, screenPoint) == button ? button : nullptr;
}

Button* AutoplayBot::ContinueButton(const Engine& engine, Vector2& screenPoint) {
  const GameController* level = GameController::Of(engine);
  const GameObject* panel = level ? level->PanelContinusGame.Get() : nullptr;
  const Transform* button = panel ? panel->transform().Find("Card/btnContinue") : nullptr;
  return button ? PressableButton(engine, button->gameObject().GetComponent<Button>(), screenPoint) : nullptr;
}

Button* AutoplayBot::ReplayButton(const Engine& engine, Vector2& screenPoint) {
  const GameController* level = GameController::Of(engine);
  const GameObject* panel = level ? level->PanelGameOver.Get() : nullptr;
  const Transform* button = panel ? panel->transform().Find("Card/btnReplay") : nullptr;
  return button ? PressableButton(engine, button->gameObject().GetComponent<Button>(), screenPoint) : nullptr;
}

Button* AutoplayBot::ClaimButton(const Engine& engine, Vector2& screenPoint) {
  const GameController* level = GameController::Of(engine);
  return level ? PressableButton(engine, level->btnClaimRewardBackList.Get(), screenPoint) : nullptr;
}

Button* AutoplayBot::PopupButton(const Engine& engine, Vector2& screenPoint) {
  const GameController* level = GameController::Of(engine);
  if (!level) return nullptr;
  auto pressable = [&](const GameObject* root, std::string_view path) -> Button* {
    const Transform* found = root ? root->transform().Find(path) : nullptr;
    return found ? PressableButton(engine, found->gameObject().GetComponent<Button>(), screenPoint) : nullptr;
  };
  if (Button* skip = pressable(level->PanelNextWanted.Get(), "NextWanted/btnSkip")) return skip;
  for (const std::string_view path : kPopupButtons) {
    if (Button* button = pressable(level->MainCanvas.Get(), path)) return button;
  }
  return nullptr;
}

void AutoplayBot::Press(Input& input, const Button* button, Vector2 point) {
  const double now = engine_.time().unscaledTime;
  if (!button || now - lastStartPress_ < kStartRetrySeconds) return;
  lastStartPress_ = now;
  input.QueuePress(point);
  input.QueueRelease(point);
}

Button* AutoplayBot::StartButton(const Engine& engine, Vector2& screenPoint) {
  const GameController* level = GameController::Of(engine);
  const GameObject* panel = level ? level->PanelMain.Get() : nullptr;
  if (!panel || !panel->activeInHierarchy()) return nullptr;
  for (Button* button : panel->GetComponentsInChildren<Button>()) {
    for (const ClickBinding& binding : button->onClick) {
      if (binding.method == "OnClickStart") return PressableButton(engine, button, screenPoint);
    }
  }
  return nullptr;
}

void AutoplayBot::PressStart(Input& input) {
  Vector2 point;
  if (const Button* button = StartButton(engine_, point)) Press(input, button, point);
}

bool AutoplayBot::ShotIsDue(const LevelProbe& probe) {
  MuzzleRay ray;
  const Collider* head = probe.EnemyHead();
  if (!probe.TapWouldFire() || !head || !probe.PlayerMuzzleRay(ray)) {
    inChance_ = false;
    return false;
  }
  if (!inChance_) {
    inChance_ = true;
    deliberateMiss_ = random_.value() < settings_.missRate;
    lastOffset_.reset();
    waitingForClearWay_ = false;
    tapAt_.reset();
    timingError_.reset();
    nearing_ = false;
    holdingFire_ = false;
  }
  const double now = engine_.time().unscaledTime;
  if (deliberateMiss_) {
    const float off = Vector3::Angle(ray.direction, (head->worldShape().a - ray.origin).normalized());
    return off >= kMissLeastDegrees && off <= kMissMostDegrees;
  }
  if (Anticipates()) return ForeseenShotIsDue(ray, AimPointOf(*head, settings_.aim), *head);
  if (tapAt_) {
    if (now + 1e-6 < *tapAt_) return false;
    tapAt_.reset();
    return true;
  }
  if (!ShotSeen(ray, *head)) return false;
  if (settings_.reactionSeconds <= 0) return true;
  tapAt_ = now + settings_.reactionSeconds;
  return false;
}

bool AutoplayBot::Anticipates() const { return settings_.timingSdSeconds > 0 || settings_.aim != AimPoint::Head; }

bool AutoplayBot::ForeseenShotIsDue(const MuzzleRay& ray, Vector3 aim, const Collider& head) {
  // The swing turns the gun up and down only: the ray's elevation against the aim point's,
  // and how fast it changes, tell when the gun will point there.
  const double now = engine_.time().unscaledTime;
  const float offset = ElevationDegrees(ray.direction) - ElevationDegrees((aim - ray.origin).normalized());
  const std::optional<float> last = lastOffset_;
  const double frame = now - lastLook_;
  lastOffset_ = offset;
  lastLook_ = now;
  if (!last || frame <= 0) return false;
  const double rate = (offset - *last) / frame;
  const bool crossed = (offset <= 0) != (*last <= 0);
  const bool wasNearing = nearing_;
  nearing_ = !crossed && rate != 0 && offset * rate < 0;
  if (holdingFire_) {
    // Fire was held for this pass: the next one begins once the gun has swung away.
    holdingFire_ = nearing_ || crossed;
    return false;
  }
  if (nearing_ || crossed) {
    // The moment the offset comes to zero, foreseen again each frame as the gun comes closer.
    if (!timingError_) timingError_ = TimingError();
    tapAt_ = now - offset / rate + *timingError_ + settings_.reactionSeconds;
  } else if (wasNearing && !tapAt_) {
    // The swing turned short of the aim point: its closest was the last frame.
    if (!timingError_) timingError_ = TimingError();
    tapAt_ = now - frame + std::max(*timingError_, 0.0) + settings_.reactionSeconds;
  }
  if (!tapAt_ || now + frame / 2 < *tapAt_) return false;
  tapAt_.reset();
  timingError_.reset();
  // A person sees the boss's shield in front of the aim point and waits for the next pass.
  const EnemyController* enemy = head.gameObject().GetComponentInParent<EnemyController>();
  const Vector3 toAim = aim - ray.origin;
  if (enemy && !ShieldLetsThrough({ray.origin, toAim.normalized()}, toAim.magnitude(), *enemy)) {
    holdingFire_ = true;
    return false;
  }
  return true;
}

double AutoplayBot::TimingError() {
  // Box-Muller: two uniform draws make one standard normal one.
  const double u1 = std::max(static_cast<double>(random_.value()), 1e-9);
  const double u2 = random_.value();
  return settings_.timingSdSeconds * std::sqrt(-2 * std::log(u1)) * std::cos(2 * Mathf::PI * u2);
}

bool AutoplayBot::ShotSeen(const MuzzleRay& ray, const Collider& head) {
  const WorldShape shape = head.worldShape();
  const bool closest = AtClosestToHead(ray, shape.a);
  if (!RayMeets(shape, ray)) {
    waitingForClearWay_ = false;
    return false;
  }
  // Past the best moment of this pass the head is still a good shot, once nothing (a boss's
  // spinning shield) stands in the way.
  if (closest) waitingForClearWay_ = true;
  return waitingForClearWay_ && WayIsClear(ray, head);
}

bool AutoplayBot::WayIsClear(const MuzzleRay& ray, const Collider& head) const {
  const PhysicsWorld* world = engine_.GetSystem<PhysicsWorld>();
  const EnemyController* enemy = head.gameObject().GetComponentInParent<EnemyController>();
  if (!world || !enemy) return true;
  std::uint32_t bulletMeets = 0;
  for (int layer = 0; layer < 32; ++layer) {
    if (!world->GetIgnoreLayerCollision(layers::kPlayerBullet, layer)) bulletMeets |= layers::Bit(layer);
  }
  const GameObject* shield = enemy->Shield.Get();
  for (const RaycastHit& hit : world->RaycastAll(ray.origin, ray.direction, kRayReach, bulletMeets)) {
    if (hit.collider == &head) return ShieldLetsThrough(ray, hit.distance, *enemy);
    const GameObject& met = hit.collider->gameObject();
    // The enemy's own body in front of its head takes the bullet too; the shield is judged
    // where it will have turned to when the bullet gets there.
    const bool ownBody = met.GetComponentInParent<EnemyController>() == enemy;
    const bool ofShield = shield && met.transform().IsChildOf(shield->transform());
    if (!ownBody && !ofShield) return false;
  }
  return false;
}

bool AutoplayBot::ShieldLetsThrough(const MuzzleRay& ray, float headDistance, const EnemyController& enemy) const {
  const GameObject* shield = enemy.Shield.Get();
  const GameController* level = GameController::Of(engine_);
  const PlayerController* player = level ? level->scriptPlayer.Get() : nullptr;
  const GunController* gun = player ? player->scriptGunController.Get() : nullptr;
  if (!shield || !shield->activeInHierarchy() || !gun || gun->speed <= 0) return true;
  const auto* spin = shield->GetComponent<DefController>();
  const float degreesPerSecond = spin ? spin->speed : 0;
  const Vector3 pivot = shield->transform().position();
  const Vector3 axis = shield->transform().up();
  const std::vector<Collider*> panels = shield->GetComponentsInChildren<Collider>();
  const float stepLength = gun->speed * kShieldCheckStepSeconds;
  // Follows the bullet in short steps. Turning its path back by the shield's turn so far is
  // the same as turning the shield on; a few degrees either way allow for where in the frame
  // the shield turns.
  for (float flown = 0; flown < headDistance; flown += stepLength) {
    const float turned = degreesPerSecond * flown / gun->speed;
    for (const float slack : {-kShieldSlackDegrees, 0.0f, kShieldSlackDegrees}) {
      const Quaternion back = Quaternion::AngleAxis(-(turned + slack), axis);
      const Vector3 from = pivot + back * (ray.origin + ray.direction * (flown - kShieldStepOverlap) - pivot);
      const Vector3 along = back * ray.direction;
      for (const Collider* panel : panels) {
        float distance = 0;
        Vector3 normal;
        if (RayIntersect(GrownByABullet(panel->worldShape()), from, along, stepLength + kShieldStepOverlap, distance,
                         normal)) {
          return false;
        }
      }
    }
  }
  return true;
}

bool AutoplayBot::AtClosestToHead(const MuzzleRay& ray, Vector3 headCentre) {
  // The swing turns the gun up and down only, so the ray's elevation against the head's tells
  // how far off it points and, frame to frame, where it will point next.
  const float offset = ElevationDegrees(ray.direction) - ElevationDegrees((headCentre - ray.origin).normalized());
  const std::optional<float> last = lastOffset_;
  lastOffset_ = offset;
  if (!last) return true;
  const float next = offset + (offset - *last);
  return std::fabs(offset) <= std::fabs(next);
}

void AutoplayBot::Tap(Input& input) const {
  const Vector2 centre = engine_.screenSize() * 0.5f;
  input.QueuePress(centre);
  input.QueueRelease(centre);
}

// --- the tally ---------------------------------------------------------------------------

void PlayTally::Observe(const Engine& engine) {
  const int userLevel = GameMaster::UserLevel();
  if (userLevel_ && userLevel > *userLevel_) counts_.levelsCleared += userLevel - *userLevel_;
  userLevel_ = userLevel;
  const int restores = GameMaster::NumberUseRestoreHp();
  if (restores > restores_) counts_.continues += restores - restores_;
  restores_ = restores;

  GameController* level = GameController::Of(engine);
  if (level) {
    ObserveLevel(*level);
    ListenForHeadShots(engine, *level);
    WatchCountdown(*level);
  }
  WatchCourse(engine, level);
}

void PlayTally::WatchCourse(const Engine& engine, const GameController* level) {
  const Scene* scene = engine.activeScene();
  Course now{.scene = scene ? scene->buildIndex() : -1, .userLevel = userLevel_.value_or(0)};
  if (level) {
    now.gameState = level->gameState;
    now.playerState = level->playerState;
    now.enemyState = level->enemyState;
    now.enemyIndex = level->currEnemyIndex;
  }
  lastLook_ = engine.time().unscaledTime;
  if (now == course_) return;
  course_ = now;
  lastChange_ = lastLook_;
}

void PlayTally::ListenForHeadShots(const Engine& engine, const GameController& level) {
  auto* audio = engine.GetSystem<AudioSystem>();
  const HeadlessAudioDevice* recorder = audio ? audio->headless() : nullptr;
  if (!recorder || GameMaster::SettingSoundsOnOff() != 1 || level.headShot.empty()) return;
  // The head-shot sounds started since the last look, from the clip's count for the run.
  const int started = recorder->PlayCount(level.headShot);
  int& seen = headShotSoundsSeen_[level.headShot];
  if (seen > started) seen = 0;  // the record was cleared
  counts_.headShots = counts_.headShots.value_or(0) + (started - seen);
  seen = started;
}

void PlayTally::ObserveLevel(GameController& level) {
  if (level_.Get() != &level) {
    // A new scene: its level starts from scratch.
    level_ = &level;
    gameState_ = GameController::kGameNotRunning;
    playerState_ = GameController::kPlayerInitial;
    enemyIndex_ = 0;
    playerDead_ = false;
    countdownRunning_ = false;
    countdownLimit_ = 0;
  }
  if (level.playerState == GameController::kPlayerFired && playerState_ != GameController::kPlayerFired) {
    ++counts_.shots;
  }
  // Each kill moves the level on to its next opponent: the ordinary enemies are 0 to
  // numberEnemy - 1, the boss comes after them.
  for (; enemyIndex_ < level.currEnemyIndex; ++enemyIndex_) {
    ++(enemyIndex_ < level.numberEnemy ? counts_.enemiesKilled : counts_.bossesKilled);
  }
  if (level.gameState == GameController::kGameOver && gameState_ != GameController::kGameOver) ++counts_.levelsLost;
  const PlayerController* player = level.scriptPlayer.Get();
  const Animator* animator = player ? player->ani.Get() : nullptr;
  const bool dead = animator && animator->GetInteger("State") == PlayerController::kAnimDead;
  if (dead && !playerDead_) ++counts_.deaths;
  playerDead_ = dead;
  gameState_ = level.gameState;
  playerState_ = level.playerState;
}

void PlayTally::WatchCountdown(const GameController& level) {
  const bool counting = level.clearLevelMode == kTimeLimitRequirement;
  if (!countdownRunning_) {
    // A countdown starts once per level: it ran out or stopped if it is already low.
    if (!counting || level.gameState != GameController::kGameRunning || countdownLimit_ > 0) return;
    countdownRunning_ = true;
  }
  if (counting) {
    countdownLimit_ = std::max(countdownLimit_, static_cast<double>(level.realtimeCountdown));
    countdownLeft_ = level.realtimeCountdown;
  }
  const double limit = static_cast<double>(std::lround(countdownLimit_));
  if (counting && level.gameState == GameController::kGameOver && level.requireTimeCountdown <= 0) {
    ++counts_.timeOuts;
    counts_.timeLimitUsed.push_back(1);
    countdownRunning_ = false;
  } else if (!counting && limit > 0) {
    // The countdown stops when the boss comes.
    counts_.timeLimitUsed.push_back((limit - countdownLeft_) / limit);
    countdownRunning_ = false;
  }
}

}  // namespace tarvolo
