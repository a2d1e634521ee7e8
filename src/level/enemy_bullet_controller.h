// The enemy's bullet: it kills the player's character it touches and flies through anything
// else. It lives at most 1 s.
#pragma once

#include "engine/component.h"

namespace tarvolo {

class EnemyBulletController : public Component {
  TARVOLO_COMPONENT(EnemyBulletController)

 public:
  static constexpr float kLifetime = 1;

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;
  bool wantsUpdates() const override { return false; }
};

}  // namespace tarvolo
