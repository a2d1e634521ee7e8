// GameController: the score and its head-shot runs, coins (dropped, picked up, credited and
// flown to the counter), floating texts, and the level requirements with their countdown.
#include <array>
#include <cmath>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "level/bonus_coin_info.h"
#include "level/coin_move.h"
#include "level/enemy_controller.h"
#include "level/game_controller.h"
#include "level/move_coin.h"
#include "level/scoring_tables.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// Keeps the score, the coins and the level requirement, and shows their changes on the canvas. The
// score, the coin total and the head-shot count change at once while their texts follow through
// Invoke or a coroutine, so a label can lag behind its value. The hit methods maintain
// headShotNumber, and IncreaseScore reads it for the multiplier. CheckLevelRequireMode sets
// clearLevelMode, which decides whether head shots are counted and which information panel may
// appear. When the countdown reaches zero, the game state closes first and ShowGameOver follows
// after the effect.
constexpr float kEffectSeconds = 1;
constexpr float kPlusCoinSeconds = 0.45f;
constexpr float kSplashSeconds = 0.5f;
constexpr float kDamageTextSeconds = 1;
constexpr float kCounterShownAfter = 0.5f;
constexpr float kCounterHiddenAfter = 0.5f;
constexpr float kIntroSeconds = 1.75f;
constexpr float kLostHeadshotEffectSeconds = 3;
constexpr float kTimeoutEffectSeconds = 1.5f;

constexpr std::array<float, 5> kCoinIconPulse = {1.1f, 1.15f, 1.25f, 1.1f, 1.0f};
constexpr std::array<float, 5> kRequirementInfoPulse = {1.1f, 1.25f, 1.35f, 1.15f, 1.0f};
constexpr float kPulseStepSeconds = 0.03f;

// A dropped coin is thrown up at 12 to 16 units/s; an ordinary enemy's along its back
// direction by -2.5 to 2.5, the boss's row two units apart, centred on its third coin.
constexpr float kDropUpMin = 12;
constexpr float kDropUpMax = 16;
constexpr float kDropSpreadCentre = 2.5f;
constexpr int kDropSpreadSteps = 6;
constexpr float kBossRowSpacing = 2;
constexpr int kBossRowCentre = 2;

// Flying coins: their start velocities and the scatter of type 3 and 4 starts and ends.
constexpr float kSteerMinSeconds = 1.5f;
constexpr float kSteerMaxSeconds = 4;
constexpr int kScatteredType = 3;
constexpr int kScatteredToTopType = 4;

bool IsBoss(int enemyType) { return enemyType == EnemyController::kTypeBoss; }

// Gives the filled part of the boss bar: 30 of 120 health is 0.25. A maximum of zero or less gives
// 0 instead of a division by zero.
float HealthShare(int hp, int hpMax) { return hpMax > 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0; }

// The values fill the struct by position, so their order here must stay the order of its members:
// head-shot level and amount, then time-limit level and amount.
RequirementSchedule StoredSchedule() {
  return {GameMaster::RequireHeadshotLevel(), GameMaster::RequireHeadshotLevelValue(), GameMaster::RequireTimeoutLevel(),
          GameMaster::RequireTimeoutLevelValue()};
}

}  // namespace

// [SECTION] scoring and coins --------------------------------------------------------------

void GameController::IncreaseScore(int _score) {
  // The boss comes after the ordinary enemies, so an index that has reached their number means the
  // boss is being fought.
  const bool boss = currEnemyIndex >= numberEnemy;
  // Both steps saturate, so a huge score stops at the limit instead of overflowing. With a score
  // of 120, 10 points and a multiplier of 2, currScore becomes 140 at once and the effect reads
  // +20. The counter shows 140 a second later, in HideTxtIncreaseScoreEff.
  const int scored = Mathf::SaturatingMultiply(_score, ScoreMultiplier(headShotNumber, boss));
  currScore = Mathf::SaturatingAdd(currScore, scored);
  if (Text* plus = txtIncreaseScoreEff.Get()) {
    plus->text = "+" + std::to_string(scored);
    plus->gameObject().SetActive(true);
  }
  Invoke("HideTxtIncreaseScoreEff", kEffectSeconds);
}

void GameController::HideTxtIncreaseScoreEff() {
  SetText(txtUserScore, std::to_string(currScore));
  SetShown(txtIncreaseScoreEff, false);
}

void GameController::EnemyHitDamage(int enemyType, int _hp, int _hpMax) {
  enemyState = kEnemyHit;
  if (IsBoss(enemyType)) StartCoroutine(ShowBossHPBarEff(HealthShare(_hp, _hpMax)));
  // A hit that is not a head shot ends the run, so the next head shot counts as the first again.
  headShotNumber = 0;
}

void GameController::EnemyHeadShotDamage(int enemyType, int _hp, int _hpMax) {
  // The requirement is counted apart from the run: a body hit resets headShotNumber but leaves
  // requiredHeadShotTotal as it was.
  if (clearLevelMode == kHeadShotRequirement) InCreaseHeadShotCounter();
  SetShown(HeadShotEff, true);
  Invoke("HideHeadShotEff", kEffectSeconds);
  enemyState = kEnemyHit;
  if (IsBoss(enemyType)) StartCoroutine(ShowBossHPBarEff(HealthShare(_hp, _hpMax)));
  // The effects go by the run before this hit: the second head shot in a row finds 1 and shows X2,
  // the third finds 2 and shows X3. The first and the fourth show neither.
  const int runBefore = headShotNumber;
  headShotNumber = runBefore + 1;
  if (runBefore == 1) {
    SetShown(X2Effect, true);
    Invoke("HideX2Effect", kEffectSeconds);
  } else if (runBefore == 2) {
    SetShown(X3Effect, true);
    Invoke("HideX3Effect", kEffectSeconds);
  }
}

void GameController::HideHeadShotEff() { SetShown(HeadShotEff, false); }
void GameController::HideX2Effect() { SetShown(X2Effect, false); }

void GameController::HideX3Effect() {
  SetShown(X3Effect, false);
  // The run ends with the X3 effect, one second after the third head shot, so the multiplier does
  // not keep growing from there.
  headShotNumber = 0;
}

void GameController::IncreaseCoin(int _coin) {
  // The profile is credited first, and HideTxtIncreaseCoinEff later reads the total back from it.
  // Several pickups within 0.45 seconds therefore still end on the right number.
  GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), _coin));
  if (GameObject* plus = CreateOnCanvas(txtIncreaseCoinEff)) {
    if (Text* text = plus->GetComponentInChildren<Text>(true)) text->text = "+" + std::to_string(_coin);
    plus->SetActive(true);
    engine().Destroy(plus, kPlusCoinSeconds);
  }
  Invoke("HideTxtIncreaseCoinEff", kPlusCoinSeconds);
}

void GameController::HideTxtIncreaseCoinEff() {
  SetText(txtUserCoin, std::to_string(GameMaster::UserCoin()));
  StartCoroutine(ZoomCoin());
}

void GameController::AddCoinWhenEnemyDie(int coinValue, Vector3 pos, Vector3 dir) {
  for (int coin = 0; coin < coinValue; ++coin) {
    // The whole-number draw less 2.5 gives a half step such as -0.5 or 1.5 and never 0, so each
    // coin leaves to one side or the other.
    const float along = static_cast<float>(random().Range(0, kDropSpreadSteps)) - kDropSpreadCentre;
    DropCoin(pos, dir, dir * along + Vector3::up() * random().Range(kDropUpMin, kDropUpMax));
  }
  // The camera shake and the splash happen once per death, even when coinValue is 0 and nothing is
  // dropped.
  BuzzCamera();
  SetShown(SplashEff, true);
  Invoke("HideSplashEff", kSplashSeconds);
}

void GameController::AddCoinBossWhenEnemyDie(int coinValue, Vector3 pos, Vector3 dir) {
  for (int coin = 0; coin < coinValue; ++coin) {
    // Coins 0 to 4 get -4, -2, 0, 2 and 4, a row that is even on both sides. The centre is fixed,
    // so any other number of coins makes the row lopsided.
    const float along = kBossRowSpacing * static_cast<float>(coin - kBossRowCentre);
    DropCoin(pos, dir, dir * along + Vector3::up() * random().Range(kDropUpMin, kDropUpMax));
  }
}

void GameController::DropCoin(Vector3 position, Vector3 facing, Vector3 velocity) {
  GameObject* coin = engine().Instantiate(coinTemplate, position, Quaternion::identity());
  if (!coin) return;
  coin->SetActive(true);
  // A zero direction cannot serve as a forward vector, so the coin then keeps the rotation it was
  // created with.
  if (facing.sqrMagnitude() > Mathf::Epsilon) coin->transform().SetForward(facing);
  // Each coin is worth 1, which is why the callers drop as many coins as the value they were
  // given.
  if (auto* value = coin->GetComponent<BonusCoinInfo>()) value->SetBonusValue(1);
  // A coin template without its homing part still comes to the player.
  CoinMove* homing = coin->GetComponent<CoinMove>();
  if (!homing) homing = coin->AddComponent<CoinMove>();
  homing->SetPlayer(mainPlayer.Get());
  if (auto* body = coin->GetComponent<Rigidbody>()) body->velocity = velocity;
}

void GameController::HideSplashEff() { SetShown(SplashEff, false); }

// Credits the profile and then plays the flight. For coins that are already in the profile use
// AnimateCreditedCoins, since calling this would credit them twice.
void GameController::ShowCoinMoveAnimtion(int coinNumber, int type) {
  GameMaster::SetUserCoin(Mathf::SaturatingAdd(GameMaster::UserCoin(), coinNumber));
  AnimateCreditedCoins(coinNumber, type);
}

void GameController::AnimateCreditedCoins(int coinNumber, int type) {
  PlaySoundFinishWatchAds();
  const CoinFlight flight = CoinFlightFor(coinNumber);
  // With nothing to fly there is no coroutine, though the sound has already played.
  if (flight.coins <= 0) return;
  // The rest of a credit that does not fly rides on the last coin, so the counter ends on
  // the profile's value.
  const int rest = coinNumber - flight.coins * flight.coinValue;
  StartCoroutine(DrawMoveCoin(flight.coins, flight.coinValue, type, rest));
}

// Goes through staticScript for callers that have no controller at hand. Without a controller
// nothing is credited or shown.
void GameController::CallShowCoinMoveAnimtion(int coinNumber, int type) {
  if (GameController* controller = staticScript()) controller->ShowCoinMoveAnimtion(coinNumber, type);
}

Routine GameController::DrawMoveCoin(int number, int coinValue, int type, int extraOnLast) {
  for (int made = 0; made < number; ++made) {
    // The canvas is looked up again for every coin because the coroutine waits a frame between
    // coins and the canvas may be gone by then.
    GameObject* canvasObject = MainCanvas.Get();
    const Canvas* canvas = canvasObject ? canvasObject->GetComponent<Canvas>() : nullptr;
    if (!canvas) co_return;
    const Vector2 size = canvas->size();
    Vector2 start = CoinFlightStart(type, size);
    Vector2 end = CoinFlightEnd(type, size);
    Vector2 velocity;
    // Types 3 and 4 spread their starts by up to 200 across and 100 up or down. Type 4 also
    // spreads its end sideways, while type 3 keeps the end it was given.
    if (type == kScatteredType || type == kScatteredToTopType) {
      velocity = Vector2(random().Range(-1500.0f, 1500.0f), random().Range(-1000.0f, -1500.0f));
      start += Vector2(random().Range(-200.0f, 200.0f), random().Range(-100.0f, 100.0f));
      if (type == kScatteredToTopType) end += Vector2(random().Range(-200.0f, 200.0f), 0);
    } else {
      velocity = Vector2(random().Range(-1000.0f, 1000.0f), random().Range(-500.0f, -1000.0f));
    }
    const float steerSeconds = random().Range(kSteerMinSeconds, kSteerMaxSeconds);
    const int value = coinValue + (made == number - 1 ? extraOnLast : 0);
    if (GameObject* flying = CreateOnCanvas(moveCoinTemplate)) {
      flying->SetActive(true);
      if (auto* mover = flying->GetComponent<MoveCoin>()) mover->StartMove(velocity, start, end, steerSeconds, value);
    }
    // One coin is made per frame, so the coins set off one after another and not in a single
    // clump.
    co_await NextFrame();
  }
}

void GameController::IncreaseUserCoinEff(int coin) {
  GameController* controller = staticScript();
  if (!controller) return;
  if (Text* counter = controller->txtUserCoin.Get()) {
    // Adds to the number on the label and not to the profile, which ShowCoinMoveAnimtion credited
    // before the flight. A label of 100 and a coin worth 8 give 108. Text that is not a number
    // counts as 0.
    counter->text = std::to_string(Mathf::SaturatingAdd(std::atoi(counter->text.c_str()), coin));
  }
  controller->PlaySoundHitCoin();
  controller->StartCoroutine(controller->ZoomCoin());
}

Routine GameController::ZoomCoin() { return PulseScale(rectIconCoin, kCoinIconPulse); }

// The span does not own its steps, so they must outlive the coroutine. The two constexpr arrays
// above do, but a local array in a caller would not. The target is looked up before each step, and
// the pulse stops if it is gone.
Routine GameController::PulseScale(Handle<GameObject> target, std::span<const float> steps) {
  for (const float scale : steps) {
    GameObject* pulsed = target.Get();
    if (!pulsed) co_return;
    pulsed->transform().SetLocalScale(Vector3(scale, scale, 1));
    co_await WaitForSeconds(kPulseStepSeconds);
  }
}

void GameController::ShowDamageEff(Vector2 pos, const std::string& content) {
  GameObject* text = CreateOnCanvas(txtDamageEff);
  if (!text) return;
  // No null check is needed here: CreateOnCanvas returns an object only when MainCanvas exists.
  GameObject* canvasObject = MainCanvas.Get();
  const Canvas* canvas = canvasObject->GetComponent<Canvas>();
  // The screen point in canvas units: the rules' 750 / width holds only while the canvas
  // matches the width, and narrow screens match the height.
  if (auto* place = text->GetComponent<RectTransform>(); place && canvas) {
    place->SetCanvasPosition(canvas->ScreenToCanvasPoint(pos));
  }
  if (Text* label = text->GetComponentInChildren<Text>(true)) label->text = content;
  // Shown only after it has been placed and filled, so the template's own position and text do not
  // appear.
  text->SetActive(true);
  engine().Destroy(text, kDamageTextSeconds);
}

// [SECTION] requirements -------------------------------------------------------------------

void GameController::CheckLevelRequireMode() {
  // Cleared first, so a level without a requirement does not keep an earlier one.
  clearLevelMode = kNoRequirement;
  const LevelRequirement requirement = RequirementForLevel(GameMaster::UserLevel(), StoredSchedule());
  if (requirement.mode == kHeadShotRequirement) {
    clearLevelMode = kHeadShotRequirement;
    requiredHeadShotTotal = requirement.amount;
    SetText(txtRequiredHeadShotTotal, std::to_string(requiredHeadShotTotal));
    SetText(txtIntroHeadShot, std::to_string(requiredHeadShotTotal));
    PlaySoundBossAppearEnd();
    SetShown(introHeadShot, true);
    Invoke("HideIntroHeadshot", kIntroSeconds);
  } else if (requirement.mode == kTimeLimitRequirement) {
    clearLevelMode = kTimeLimitRequirement;
    // Three values follow the time: realtimeCountdown holds the exact seconds, tmpTimeCountdown
    // the latest rounding and requireTimeCountdown the second on display. They must start equal,
    // or the first update would change the text too early.
    requireTimeCountdown = tmpTimeCountdown = requirement.amount;
    realtimeCountdown = static_cast<float>(requirement.amount);
    SetText(txtRequireTimeCountdown, CountdownText(requireTimeCountdown));
    PlaySoundBossAppearEnd();
    SetShown(introTimeLimit, true);
    Invoke("HideIntroTimeLimit", kIntroSeconds);
  }
}

void GameController::HideIntroHeadshot() {
  SetShown(introHeadShot, false);
  // The mode is checked again because the requirement may have been met during the intro, and its
  // panel must not appear then.
  if (clearLevelMode == kHeadShotRequirement) SetShown(requireHeadshotInfo, true);
}

void GameController::HideIntroTimeLimit() {
  SetShown(introTimeLimit, false);
  if (clearLevelMode == kTimeLimitRequirement) SetShown(requireTimeCountdownInfo, true);
}

void GameController::UpdateRequireTimeCountdown() {
  // Takes off one frame's time, so this has to run exactly once per frame while the limit is
  // active.
  realtimeCountdown -= time().deltaTime;
  int rounded = static_cast<int>(std::lround(realtimeCountdown));
  tmpTimeCountdown = rounded;
  // The text is rewritten only when the rounded second changes. From 30, a remainder of 29.6 still
  // rounds to 30 and 29.4 gives 29. Zero is therefore reached just below half a second.
  if (rounded == requireTimeCountdown) return;
  rounded = std::max(rounded, 0);
  requireTimeCountdown = rounded;
  SetText(txtRequireTimeCountdown, CountdownText(requireTimeCountdown));
  if (requireTimeCountdown > 0) return;
  // Closed before the 1.5 second effect, so a death in that time is turned away by PlayerIsDie and
  // no continue is offered.
  gameState = kGameOver;
  SetShown(timeoutEffect, true);
  playerState = kPlayerLost;
  PlaySoundSlotLose();
  Invoke("ShowGameOverAfferTimeout", kTimeoutEffectSeconds);
}

void GameController::ShowGameOverAfferTimeout() {
  SetShown(timeoutEffect, false);
  ShowGameOver();
}

void GameController::InCreaseHeadShotCounter() {
  // The count falls at once and may drop below zero when several head shots land together.
  // ShowInCreaseHeadShotCounter shows it half a second later and never below 0.
  --requiredHeadShotTotal;
  Invoke("ShowInCreaseHeadShotCounter", kCounterShownAfter);
}

void GameController::ShowInCreaseHeadShotCounter() {
  SetText(txtRequiredHeadShotTotal, std::to_string(std::max(requiredHeadShotTotal, 0)));
  StartCoroutine(PulseScale(requireHeadshotInfo, kRequirementInfoPulse));
  // Several hits of one volley each schedule a display; the first to find the count met
  // ends the requirement, once.
  if (requiredHeadShotTotal > 0 || clearLevelMode != kHeadShotRequirement) return;
  clearLevelMode = kNoRequirement;
  Invoke("HideRequireHeadshotInfo", kCounterHiddenAfter);
}

void GameController::HideRequireHeadshotInfo() {
  PlaySoundCollectionHeadShot();
  SetShown(requireHeadshotInfo, false);
}

void GameController::ShowLostHeadshotEff() {
  // Shows how many head shots were still missing, so this needs the count before anything resets
  // it.
  SetText(txtRequireHeadshotEffectNumber, std::to_string(requiredHeadShotTotal));
  SetShown(requireHeadshotEffect, true);
  SetShown(requireHeadshotInfo, false);
  Invoke("ShowGameOverAfterLostHeadShot", kLostHeadshotEffectSeconds);
}

void GameController::ShowGameOverAfterLostHeadShot() { SetShown(requireHeadshotEffect, false); }

// Touches only the panel of the requirement in force. Once the requirement is met the mode is
// kNoRequirement, and the call does nothing.
void GameController::SetRequirementInfoShown(bool shown) {
  if (clearLevelMode == kHeadShotRequirement) SetShown(requireHeadshotInfo, shown);
  if (clearLevelMode == kTimeLimitRequirement) SetShown(requireTimeCountdownInfo, shown);
}

void GameController::AdvanceRequireSchedule(int newLevel) {
  const RequirementSchedule before = StoredSchedule();
  const RequirementSchedule after = AdvanceRequirementSchedule(before, newLevel, random());
  // Only the requirement whose level moved is written, always together with its amount. The
  // head-shot part is tested first, so one call stores at most one of the two.
  if (after.headshotLevel != before.headshotLevel) {
    GameMaster::SetRequireHeadshotLevel(after.headshotLevel);
    GameMaster::SetRequireHeadshotLevelValue(after.headshotValue);
  } else if (after.timeoutLevel != before.timeoutLevel) {
    GameMaster::SetRequireTimeoutLevel(after.timeoutLevel);
    GameMaster::SetRequireTimeoutLevelValue(after.timeoutValue);
  }
}

}  // namespace tarvolo
