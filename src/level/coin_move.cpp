/*
 * Waits for a delayed call to set isMove, then steps the coin towards the player each frame,
 * through its rigidbody if it has one.
 */
#include "level/coin_move.h"

#include "engine/engine.h"
#include "engine/physics/rigidbody.h"

namespace tarvolo {

const MethodTable& CoinMove::Methods() {
  // The name must match the string that Start passes to Invoke.
  static const MethodTable table = MethodTable().Add("BeginMoveToPlayer", &CoinMove::BeginMoveToPlayer);
  return table;
}

void CoinMove::Start() {
  if (!rigi) rigi = GetComponent<Rigidbody>();
  Invoke("BeginMoveToPlayer", kHomingDelay);
}

void CoinMove::Update() {
  const GameObject* target = player.Get();
  if (!isMove || !target) return;
  const float dt = time().deltaTime;
  Rigidbody* body = rigi.Get();
  const Vector3 position = body ? body->position() : transform().position();
  const Vector3 step = (target->transform().position() - position).normalized() * speed * dt;
  if (body) body->MovePosition(position + step);
  else transform().SetPosition(position + step);
  // Raised after the step, so homing begins at the initial speed: from 1 it reaches 31 after one
  // second.
  speed += kAcceleration * dt;
}

}  // namespace tarvolo
