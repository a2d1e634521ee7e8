// An enemy or a boss of a single-player level. It comes in along the leg the level
// controller gives it (ordinary enemies drop in from above; bosses roll, fly or run in),
// turns to face the player and waits at its post. It takes hits only while it waits: a hit
// that does not kill knocks it back and sends it on to its next post one second later.
// When its health reaches 0 it dies, flung away on a roller. It shoots only when told to.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "level/road_point.h"

namespace tarvolo {

class Animator;
class Collider;
class EnemyGunController;
class GameController;

class EnemyController : public Component {
  TARVOLO_COMPONENT(EnemyController)

 public:
  static constexpr const char* kHeadTag = "EnemyHead";
  static constexpr const char* kBodyTag = "EnemyBody";
  static constexpr int kTypeOrdinary = 1;
  static constexpr int kTypeBoss = 2;
  // Ways of coming in (goType).
  static constexpr int kGoOrdinary = 0;
  static constexpr int kGoRolling = 1;
  static constexpr int kGoRunning = 3;
  // Values of enemyState.
  static constexpr int kRunning = 1;
  static constexpr int kTurning = 2;
  static constexpr int kWaiting = 3;
  static constexpr int kAiming = 4;
  static constexpr int kFired = 5;
  static constexpr int kRollingIn = 10;
  static constexpr int kFlyingIn = 11;
  static constexpr int kDead = 100;
  // Values of the animation parameter "State".
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimRun = 1;
  static constexpr int kAnimJump = 2;
  static constexpr int kAnimAim = 3;
  static constexpr int kAnimHit = 4;
  static constexpr int kAnimFall = 5;
  static constexpr int kAnimDead = 100;

  static constexpr float kDropHeight = 5;
  static constexpr float kStartSpeed = 5;
  static constexpr float kFirstStepAcceleration = 25;
  static constexpr float kOrdinaryMaxSpeed = 10;
  static constexpr float kMaxSpeed = 12;
  static constexpr float kRunTurnRate = 15;
  static constexpr float kSettleTurnRate = 20;
  static constexpr float kFacingDegrees = 1;
  static constexpr float kTieBreakNudge = 0.2f;
  static constexpr float kGunHandOffset = 0.6f;
  /// The player's chest is this far above its origin.
  static constexpr float kChestHeight = 0.6f;
  static constexpr float kFireWithinDegrees = 5;
  static constexpr float kHitLockSeconds = 0.8f;
  static constexpr float kMoveOnAfterHitSeconds = 1;
  static constexpr float kKnockBack = 0.25f;
  static constexpr Vector3 kOnCarrier{0, -1, 0};

  // Set by the enemy's template.
  int enemyId = 0;
  Handle<EnemyGunController> scriptEnemyGunController;
  Handle<Animator> ani;
  /// Holds the gun; tilted on taking aim.
  Handle<GameObject> enemyGun;
  int hp = 20;
  int enemyType = kTypeOrdinary;

  Handle<GameController> scriptGameController;
  Leg ListPointsToAttack;
  int currGoIndex = 0;
  int enemyState = 0;
  RoadPoint TargetPoint;
  Vector3 PrevPoint;
  float speed = kStartSpeed;
  float maxSpeed = kMaxSpeed;
  Handle<GameObject> player;
  Handle<GameObject> gunFirePos;
  int hpMax = 0;
  bool lockHitDamage = false;
  bool haveBonusCoin = false;
  int bonusCoinValuel = 5;
  Vector3 tmpForward;
  Vector3 bossStartPos;
  float moveBoss = 0;
  float speedMoveBoss = 0.5f;
  float rollSpeenBoss = 1440;
  bool isHitDamage = false;
  bool haveShield = false;
  Handle<GameObject> Shield;
  Handle<GameObject> DustEffect;

  void Awake() override;
  void Start() override;
  void Update() override;

  void GoToAttackPoint(const Leg& _listPoint, int goType);
  void GoToNextAttackPoint(const Leg& _listPoint);
  void FireToPlayer();
  void ResetToWaitState();
  virtual void HitDamage(int damage);
  virtual void HeadShotDamage(int damage);
  virtual void Die();
  void GotoNext();
  void ResetLockHitDamage() { lockHitDamage = false; }
  void ResetStartIdle();
  void ChangeToIdleState();
  void ShowDustEffect();
  void MoveToBack();
  Routine DragDrag();

  void SetHaveBonusCoin(bool _val) { haveBonusCoin = _val; }
  void SetGameController(GameController* controller);
  void SetPlayerTransform(GameObject* _player) { player = _player; }
  void SetShield(GameObject* shield);

  /// The head's hit zone (the first collider tagged "EnemyHead" in the enemy's tree).
  Collider* HeadCollider() const;

 protected:
  /// The last point of the leg was reached (before the enemy turns to the player).
  virtual void OnLegEnded() {}
  /// The enemy faces the player at its post and waits.
  virtual void OnWaiting();
  /// The gun has just fired at the player.
  virtual void OnFired();
  void PlayDust(bool playing);
  void SetAnimState(int state);
  void PlayAnim(const char* stateName);
  void SetAnimEnabled(bool enabled);
  void SetShieldShown(bool shown);

 private:
  void RunStep(float dt);
  void TurnToPlayer(float dt);
  void AimStep();
  void RollInStep(float dt);
  void FlyInStep(float dt);
  void LandFromCarrier();
  void CalculateNextPoint();
  void ChangeToWaitState();
  void TakeHit(int damage, bool head);
  void StartLeg(bool playDust);
  void TurnTowards(Vector3 heading, float t);

  Handle<Collider> head_;
};

}  // namespace tarvolo
