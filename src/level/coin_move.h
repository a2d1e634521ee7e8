// Sends a dropped 3D coin home to the player: 0.75 s after its first frame it starts moving
// its body straight at the player's character, faster every second, until the player's
// touch collects it.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace tarvolo {

class Rigidbody;

class CoinMove : public Component {
  TARVOLO_COMPONENT(CoinMove)

 public:
  static constexpr float kHomingDelay = 0.75f;
  /// Units per second gained every second of homing.
  static constexpr float kAcceleration = 30;

  Handle<GameObject> player;
  bool isMove = false;
  Handle<Rigidbody> rigi;
  /// Units per second.
  float speed = 1;

  void Start() override;
  void Update() override;

  void SetPlayer(GameObject* target) { player = target; }
  void BeginMoveToPlayer() { isMove = true; }
};

}  // namespace tarvolo
