// GameController: the boss phase after the last ordinary enemy (the camera pan, the five
// entry types, shield and health), its health bar, the boss of a missed head-shot
// requirement, and the wanted-list panel.
#include <algorithm>
#include <string>

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "level/boss_info.h"
#include "level/boss_tables.h"
#include "level/enemy_controller.h"
#include "level/fill_sweep.h"
#include "level/game_controller.h"
#include "level/level_tables.h"
#include "level/player_controller.h"
#include "level/scoring_tables.h"
#include "level/smooth_camera_follow.h"
#include "level/ui_toggles.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

constexpr float kLostHeadshotEffectDelay = 0.8f;
/// How far back along the road a running boss looks for its post.
constexpr int kRunningLegScanLimit = 100;

}  // namespace

// [SECTION] bosses -------------------------------------------------------------------------

void GameController::StartBossPhase() {
  // A required total of 0 never counts as missed, so the level then goes on to the ordinary boss.
  const bool headShotsMissing = clearLevelMode == kHeadShotRequirement && requiredHeadShotTotal > 0;
  if (clearLevelMode == kTimeLimitRequirement) {
    SetShown(requireTimeCountdownInfo, false);
    // The time limit ends with the ordinary enemies: its display is hidden and the mode cleared,
    // so the boss fight runs without that requirement.
    clearLevelMode = kNoRequirement;
  } else if (headShotsMissing) {
    // The player is kept from firing at the enemy when the head-shots were missed, before
    // ShowBossForLostHeadshot brings in the boss.
    if (PlayerController* player = scriptPlayer.Get()) player->SetNotFireToEnemy(true);
    Invoke("ShowLostHeadshotEff", kLostHeadshotEffectDelay);
  }
  PlayerGotoAttackPointForBoss();
  playerState = kPlayerWalking;
  if (headShotsMissing) ShowBossForLostHeadshot();
  else AddBossToAttack();
  numberBossAttack = 0;
}

// Builds the player's leg first, then points the camera at the last point of ListPointsToAttack.
// The walk and the camera's return to the player are two separate delayed calls, so their delays
// can be tuned independently.
void GameController::PlayerGotoAttackPointForBoss() {
  BuildPlayerLeg();
  GameObject* focus = tmpPosCameraFocus.Get();
  if (focus && !ListPointsToAttack.empty()) {
    focus->transform().SetPosition(ListPointsToAttack.back().position());
    if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetTarget(focus);
  }
  // Invoke takes the method's name as text, so renaming StartGoToAttackPoint or ResetFocusToPlayer
  // means changing these strings too.
  Invoke("StartGoToAttackPoint", kBossApproachDelay);
  Invoke("ResetFocusToPlayer", kBossCameraFocusSeconds);
}

void GameController::StartGoToAttackPoint() {
  if (PlayerController* player = scriptPlayer.Get(); player && !ListPointsToAttack.empty()) {
    player->GoToAttackPoint(ListPointsToAttack);
  }
}

void GameController::ResetFocusToPlayer() {
  if (SmoothCameraFollow* follower = scriptSmoothCamera.Get()) follower->SetTarget(mainPlayer.Get());
}

// Clears scriptEnemy before anything can fail, so a failed creation leaves no earlier enemy for
// the entry methods to move. If the boss object or its EnemyController is missing, the run is
// stopped and null returned, and both callers then give up.
EnemyController* GameController::CreateBoss() {
  scriptEnemy = nullptr;
  GameObject* created =
      engine().Instantiate("Enemies/Boss_" + ThreeDigits(bossId), kSpawnBelowScene, Quaternion::identity());
  EnemyController* boss = created ? created->GetComponent<EnemyController>() : nullptr;
  if (!boss) {
    StopRun("boss " + std::to_string(bossId) + " could not be brought in");
    return nullptr;
  }
  scriptEnemy = boss;
  boss->scriptGameController = this;
  boss->player = mainPlayer;
  return boss;
}

void GameController::AddBossToAttack() {
  SetShown(BossAlert, true);
  PlaySoundBossAppear();
  Invoke("ShowBossHpBar", kShowBossHpBarDelay);
  Invoke("PlaySoundBossAppearEnd", kBossAppearEndSoundDelay);
  EnemyController* boss = CreateBoss();
  if (!boss) return;

  // Keeps the stored type within the known entries: 0 or less becomes 1, and anything above
  // kBossEntryTypes becomes the last one.
  const int entryType = std::clamp(GameMaster::BossAppearType(), 1, kBossEntryTypes);
  // A running boss gets the long leg from the second post and no carrier; the other types get the
  // short leg and ride in. The leg must be ready before StartBossEntry, since an entry without
  // delay uses it at once.
  if (entryType == kBossEntryRunning) {
    SetBossLegFromSecondPost();
  } else {
    SetBossLegToFirstPost();
    SendBossOnCarrier(*boss, CarrierFor(entryType));
  }
  StartBossEntry(entryType);

  if (PlayerController* player = scriptPlayer.Get()) player->SetEnemy(&boss->gameObject());
  boss->haveBonusCoin = true;
  SetLevelProgressShown(false);
  SetRequirementInfoShown(false);
  AddShieldToBoss(*boss);
  // Before the boss's first frame, so its hpMax is the scaled value.
  boss->hp = ScaledBossHealth(boss->hp, GameMaster::UserLevel());
  // The bonus grows with the number of enemies: with numberEnemy at 5 it is 7.
  boss->bonusCoinValuel = numberEnemy + 2;
}

// The boss of a missed requirement takes entry type 1 straight away. Unlike AddBossToAttack, it
// sets up no alert, health bar, shield or scaled health.
void GameController::ShowBossForLostHeadshot() {
  PlaySoundSlotLose();
  EnemyController* boss = CreateBoss();
  if (!boss) return;
  SetBossLegToFirstPost();
  SendBossOnCarrier(*boss, BossRoller);
  BossGotoAttactType1();
  if (PlayerController* player = scriptPlayer.Get()) player->SetEnemy(&boss->gameObject());
  boss->haveBonusCoin = true;
  SetLevelProgressShown(false);
}

const Handle<GameObject>& GameController::CarrierFor(int entryType) const {
  switch (entryType) {
    case 2: return BossFlyer;
    case 4: return BossFlyer2;
    case 5: return BossFlyer3;
    // Type 1 lands here, as does any type without a carrier of its own.
    default: return BossRoller;
  }
}

// The search starts one past roadIndex, so a post at roadIndex itself is not found. With posts at
// 4 and 9, asking from 4 gives 9, and asking from 9 gives -1.
int GameController::NextPostAfter(int roadIndex) const {
  const int roadLength = static_cast<int>(ListRoadPoints.size());
  for (int index = roadIndex + 1; index < roadLength; ++index) {
    if (ListRoadPoints[static_cast<std::size_t>(index)].Is(RoadPointKind::EnemyPost)) return index;
  }
  return -1;
}

std::optional<Vector3> GameController::NextFightPost() const {
  const int post = NextPostAfter(currPointIndex);
  if (post < 0) return std::nullopt;
  return ListRoadPoints[static_cast<std::size_t>(post)].position();
}

// The boss comes towards the player, from the point just beyond the next post to the post. With
// currPointIndex 3 and the next post at 6, the leg is points 7, 6 and enemyCurrPointIndex is 7. On
// failure the old leg and index stay as they were.
bool GameController::SetBossLegToFirstPost() {
  const int post = NextPostAfter(currPointIndex);
  if (post < 0 || post + 1 >= static_cast<int>(ListRoadPoints.size())) {
    spdlog::error("map {} has no enemy post with a point beyond it after road point {}", currMapId, currPointIndex);
    return false;
  }
  EnemyListPointsToAttack = {ListRoadPoints[static_cast<std::size_t>(post + 1)],
                             ListRoadPoints[static_cast<std::size_t>(post)]};
  enemyCurrPointIndex = post + 1;
  return true;
}

// Runs back along the road from beyond the second post to the first. With currPointIndex 3 and
// posts at 6 and 10, the leg is 11, 10, 9, 8, 7, 6 and enemyCurrPointIndex is 7, the same index
// the short leg would give. With no usable second post it falls back to the short leg.
bool GameController::SetBossLegFromSecondPost() {
  const int first = NextPostAfter(currPointIndex);
  const int second = first < 0 ? -1 : NextPostAfter(first);
  if (second < 0 || second + 1 >= static_cast<int>(ListRoadPoints.size())) {
    spdlog::error("map {} has no second enemy post after road point {}: the boss comes to the first", currMapId,
                  currPointIndex);
    return SetBossLegToFirstPost();
  }
  EnemyListPointsToAttack = {ListRoadPoints[static_cast<std::size_t>(second + 1)],
                             ListRoadPoints[static_cast<std::size_t>(second)]};
  int last = second;
  // The walk back also ends at the start of the road or after kRunningLegScanLimit points, so a
  // road with no earlier post cannot run the index below 0.
  for (int index = second - 1, steps = 0; index >= 0 && steps < kRunningLegScanLimit; --index, ++steps) {
    EnemyListPointsToAttack.push_back(ListRoadPoints[static_cast<std::size_t>(index)]);
    last = index;
    if (index <= second - 2 && ListRoadPoints[static_cast<std::size_t>(index)].Is(RoadPointKind::EnemyPost)) break;
  }
  enemyCurrPointIndex = last + 1;
  return true;
}

void GameController::SendBossOnCarrier(EnemyController& boss, const Handle<GameObject>& carrier) {
  GameObject* vehicle = carrier.Get();
  if (!vehicle) return;  // the boss then runs in (EnemyController::GoToAttackPoint)
  // The boss is attached before the vehicle is switched on, so it is already aboard when the
  // vehicle becomes active.
  boss.transform().SetParent(&vehicle->transform());
  vehicle->SetActive(true);
}

void GameController::StartBossEntry(int entryType) {
  // The method is chosen by a name built from the number, so 2 gives BossGotoAttactType2. The
  // numbered methods below must keep their names, and a new entry type needs a method of its own.
  const std::string entry = "BossGotoAttactType" + std::to_string(entryType);
  const float delay = BossEntryDelay(entryType);
  // Without a positive delay the entry runs now, before AddBossToAttack goes on to the shield and
  // health.
  if (delay > 0) Invoke(entry, delay);
  else CallMethod(entry);
}

void GameController::BossGotoAttactType(int goType) {
  // The boss is fetched when the call comes, not when it was scheduled, so a delayed entry does
  // nothing if the boss is gone by then.
  if (EnemyController* boss = scriptEnemy.Get()) boss->GoToAttackPoint(EnemyListPointsToAttack, goType);
}

void GameController::BossGotoAttactType1() { BossGotoAttactType(1); }
void GameController::BossGotoAttactType2() { BossGotoAttactType(2); }
void GameController::BossGotoAttactType3() { BossGotoAttactType(3); }
void GameController::BossGotoAttactType4() { BossGotoAttactType(4); }
void GameController::BossGotoAttactType5() { BossGotoAttactType(5); }

void GameController::AddShieldToBoss(EnemyController& boss) {
  const int shield = ShieldForLevel(GameMaster::UserLevel());
  if (shield == 0) return;
  // Shield numbers start at 1 and 0 means none, while the templates are indexed from 0: shield 3
  // uses shieldTemplates[2] and needs at least three templates.
  if (shield > static_cast<int>(shieldTemplates.size())) {
    spdlog::error("no template for shield {}: the boss comes without it", shield);
    return;
  }
  GameObject* made = engine().Instantiate(shieldTemplates[static_cast<std::size_t>(shield - 1)], &boss.transform());
  if (!made) return;
  made->transform().SetLocalPosition(Vector3::zero());
  made->transform().SetLocalRotation(Quaternion::identity());
  // The shield is handed over switched off, so it does not show until something activates it.
  made->SetActive(false);
  boss.SetShield(made);
}

void GameController::ShowBossHpBar() {
  SetShown(bossHpBarBg, true);
  SetShown(bossHpBarValue, true);
  if (Image* bar = bossHpBarValue.Get()) {
    if (auto* sweep = bar->GetComponent<FillSweep>()) sweep->SetEnabled(true);
  }
  // The sweep is only an opening animation; DisableAniBossHp ends it after this time.
  Invoke("DisableAniBossHp", kBossHpBarAnimationSeconds);
  SetText(txtBossName, BossName(bossId));
}

void GameController::DisableAniBossHp() {
  Image* bar = bossHpBarValue.Get();
  if (!bar) return;
  // The sweep is stopped before the fill is set, so that it cannot move the bar off full again.
  if (auto* sweep = bar->GetComponent<FillSweep>()) sweep->SetEnabled(false);
  bar->SetFillAmount(1);
}

Routine GameController::ShowBossHPBarEff(float toValue) {
  Image* bar = bossHpBarValue.Get();
  if (!bar) co_return;
  float current = bar->fillAmount();
  // The gap is measured once, so the bar drains at an even speed and takes the same time for a
  // large hit as for a small one. From 0.8 to 0.3 the gap is 0.5, and a frame of 0.02 seconds
  // removes 0.01 times the drain rate. The max keeps the last step from passing toValue.
  const float gap = current - toValue;
  while (toValue < current) {
    current = std::max(current - kBossHpBarDrainRate * gap * time().deltaTime, toValue);
    // The bar is fetched again after each wait, because it may have been destroyed between frames.
    bar = bossHpBarValue.Get();
    if (!bar) co_return;
    bar->SetFillAmount(current);
    co_await NextFrame();
  }
  // Only an empty bar goes on to hide the boss display, after a short pause; any health left ends
  // the routine here.
  if (current > 0) co_return;
  co_await WaitForSeconds(kHideBossAlertAfterEmpty);
  HideBossAlert();
}

void GameController::HideBossAlert() {
  SetShown(BossAlert, false);
  SetShown(bossHpBarBg, false);
  SetShown(bossHpBarValue, false);
}

void GameController::BossFireToPlay() {
  playerState = kPlayerLost;
  haveShowContinue = true;
  if (EnemyController* boss = scriptEnemy.Get()) boss->FireToPlayer();
}

// [SECTION] wanted list --------------------------------------------------------------------

void GameController::ShowBlackList() {
  SetShown(btnCloseBackList, true);
  SetShown(btnClaimRewardBackList, false);
  SetShown(PanelBlackList, true);
  FillBlackList();
}

void GameController::FillBlackList() { FillBlackListCells(false); }

void GameController::FillBlackListWhenClear() { FillBlackListCells(true); }

void GameController::FillBlackListCells(bool allBeaten) {
  // Every cell is hidden first, so cells with no boss to show stay hidden after an earlier fill.
  for (const Handle<BossInfo>& cell : blackListBossInfo) SetShown(cell, false);
  const int listLength = static_cast<int>(blackListBoss.size());
  const int beaten = WantedListIndex(GameMaster::UserLevel(), listLength);
  // Limits the loop to the shorter of the two lists: 12 bosses with 10 cells fill 10 cells.
  const int cells = std::min(listLength, static_cast<int>(blackListBossInfo.size()));
  for (int entry = 0; entry < cells; ++entry) {
    BossInfo* info = blackListBossInfo[static_cast<std::size_t>(entry)].Get();
    if (!info) continue;
    const int id = blackListBoss[static_cast<std::size_t>(entry)];
    // Entries before the player's place in the list count as beaten. With beaten at 3, entries 0
    // to 2 are marked and entry 3 is not, unless allBeaten marks them all.
    info->FillInfo(id, BossName(id), allBeaten || entry < beaten);
    info->gameObject().SetActive(true);
  }
}

// Shows the same panel as ShowBlackList, but with every boss beaten and the claim button in place
// of the close button, so the player leaves it through OnClickClaimReward.
void GameController::ShowBossReward() {
  FillBlackListWhenClear();
  SetShown(btnCloseBackList, false);
  SetShown(btnClaimRewardBackList, true);
  SetShown(PanelBlackList, true);
  PlaySoundBossAppearEnd();
}

void GameController::OnClickClaimReward() {
  PlaySoundClick();
  SetShown(PanelBlackList, false);
  // This is the panel that the boss wheel and double reward adverts call back into when their
  // video closes.
  SetShown(panelBossReward, true);
}

void GameController::OnClickCloseBlackList() {
  PlaySoundClick();
  SetShown(PanelBlackList, false);
}

}  // namespace tarvolo
