// The player's bullet. It deals its damage to the first enemy hit zone it touches, as a body
// or a head hit by the zone's tag, and ends there or at the first other collider, leaving
// blood or a wall impact where its line of flight meets the surface. It lives at most 1 s.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/physics/physics_world.h"
#include "level/layers.h"

namespace tarvolo {

class BulletController : public Component {
  TARVOLO_COMPONENT(BulletController)

 public:
  static constexpr float kLifetime = 1;
  static constexpr float kImpactRayLength = 50;
  /// Blood starts this far past the surface, inside the body.
  static constexpr float kBloodDepth = 0.4f;

  Vector3 startPos;
  int damage = 10;
  /// Set by the first enemy contact; later enemy contacts are ignored.
  bool locked = false;
  std::uint32_t layerMask = layers::kImpactRayMask;

  int Damage() const { return damage; }
  void SetDamage(int value) { damage = value; }

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  bool wantsUpdates() const override { return false; }

 protected:
  /// Deals the hit to the enemy whose tree `root` is; that enemy's id for its blood, or
  /// nullopt when `root` is no enemy of this bullet (it then flies on, spent).
  virtual std::optional<int> Strike(GameObject& root, bool head);
  virtual void ShowBlood(int enemyId, Vector3 point, Vector3 normal, Vector3 right);
  virtual void ShowWallImpact(Vector3 point, Vector3 normal, Vector3 right);

 private:
  void HitEnemyZone(Collider& zone, bool head);
  void HitOther();
  bool ImpactRay(RaycastHit& hit) const;
};

}  // namespace tarvolo
