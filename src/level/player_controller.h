// The player's character in a single-player level. It walks the legs the level controller
// hands it, turns to face its stop, and aims: the aim animation swings the gun hand while the
// aim fan under the gun shows where it points. A relayed tap fires one volley. It picks up
// coins, walks into the exit gate and dies when the enemy's bullet hits it.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"
#include "level/road_point.h"

namespace tarvolo {

class Animator;
class GameController;
class GunController;
class MeshLook;

class PlayerController : public Component {
  TARVOLO_COMPONENT(PlayerController)

 public:
  static constexpr const char* kTag = "Player";
  // Values of playerState.
  static constexpr int kIdle = 0;
  static constexpr int kWalking = 1;
  static constexpr int kTurning = 2;
  static constexpr int kAiming = 3;
  static constexpr int kFailed = 10;
  static constexpr int kToGate = 50;
  // Values of the animation parameter "State".
  static constexpr int kAnimIdle = 0;
  static constexpr int kAnimRun = 1;
  static constexpr int kAnimJump = 2;
  static constexpr int kAnimAim = 3;
  static constexpr int kAnimAtGate = 50;
  static constexpr int kAnimDead = 100;

  static constexpr float kTurnRate = 10;
  static constexpr float kFacingDegrees = 1;
  /// The gun hand sits this far right of the body's centre line.
  static constexpr float kGunHandOffset = 0.6f;
  static constexpr Vector3 kGuideLinePosition{0.616f, 0.3463972f, 0};
  static constexpr int kLastGuidedLevel = 3;
  static constexpr float kGuidedMinLineLength = 0.3f;

  // Set by the character template.
  Handle<Animator> ani;
  /// The hand bone that holds the gun; the aim animation turns it about its local x axis.
  Handle<GameObject> gunHandle;
  /// The aim fan: its material's "_Angle", "_LineLength", "_CropRadius" draw it.
  Handle<MeshLook> circleRenderer;

  Handle<GameController> scriptGameController;
  Handle<GunController> scriptGunController;
  Leg ListPointsToAttack;
  int currGoIndex = 0;
  int playerState = kIdle;
  RoadPoint TargetPoint;
  Vector3 PrevPoint;
  float speed = 8;
  Handle<GameObject> mainGun;
  Handle<GameObject> enemy;
  int currGunId = 0;
  Vector3 tmpForward;
  Handle<GameObject> LineGuide;
  float speedGun = 1;
  Handle<GameObject> DustEffect;
  bool notFireToEnemy = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void OnTriggerEnter(Collider& other) override;

  void SetGameController(GameController* controller);
  void SetEnemy(GameObject* target) { enemy = target; }
  void SetLineGuide(GameObject* line);
  void LoadGun(int gunId);
  /// Swaps the gun in hand; nothing happens when `gunId` is already in hand.
  void EquipNewGun(int gunId);
  virtual void GoToAttackPoint(const Leg& _listPoint);
  void SetEndOfGame() { playerState = kToGate; }
  /// Turns to face the stop again and aims (after a continue).
  void ResetAttackState();
  /// Aims at once (a character rebuilt while aiming).
  void SetAttackState();
  void FireBullet();
  virtual void CallFireBullet();
  void ResetAnimationSpeed();
  virtual void Die();
  void HidePlayer();
  void ChangeToIdleInShop();
  void ChangeToIdleInGame();

  int PlayerState() const { return playerState; }
  void SetPlayerState(int state) { playerState = state; }
  float Speed() const { return speed; }
  void SetSpeed(float value) { speed = value; }
  bool NotFireToEnemy() const { return notFireToEnemy; }
  void SetNotFireToEnemy(bool value) { notFireToEnemy = value; }

  /// The volley of a gun with `bullets` per shot: shots, the animation speed while it lasts
  /// (0 leaves it alone) and when the speed goes back to 1.
  struct Volley {
    int shots = 1;
    float animationSpeed = 0;
    float resetAfter = 0;
  };
  static Volley VolleyFor(int bullets);

 protected:
  /// The gun template of a gun record's `path`.
  virtual std::string GunTemplate(const std::string& path) const { return "Guns/Gun_" + path; }
  /// The last point of a leg was reached (before the character turns to its stop).
  virtual void OnLegEnded() {}
  /// The character faces its stop and takes aim.
  virtual void OnAimTaken() {}
  virtual void SetAnimState(int state);
  void SetAimFanShown(bool shown);
  void PlayDust(bool playing);
  void PlayAnim(const char* stateName);
  void SetAnimSpeed(float value);

 private:
  void WalkStep(float dt);
  void TurnToStop(float dt);
  void CalculateNextPoint();
  void ChangeToAttackState();
  void ChangeToFailState();
  void FaceForward(Vector3 heading, float t);
  void SetGuideLineShown(bool shown);
  bool OnGuidedLevel() const;
};

}  // namespace tarvolo
