/*
 * Each LateUpdate sets the local rotation to the inverse of the parent's rotation, so the two
 * cancel out; without a parent it is identity.
 */
#include "home/keep_upright.h"

#include "engine/game_object.h"
#include "engine/transform.h"

namespace tarvolo {

const MethodTable& KeepUpright::Methods() {
  static const MethodTable table;
  return table;
}

void KeepUpright::LateUpdate() {
  const Transform* holder = transform().parent();
  transform().SetLocalRotation(holder ? Quaternion::Inverse(holder->rotation()) : Quaternion::identity());
}

}  // namespace tarvolo
