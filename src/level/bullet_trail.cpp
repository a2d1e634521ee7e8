/*
 * Measures how far the parent bullet has flown from a fixed origin and scales the streak to that
 * distance, up to maxLength.
 */
#include "level/bullet_trail.h"

#include <algorithm>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace tarvolo {

const MethodTable& BulletTrail::Methods() {
  static const MethodTable table;
  return table;
}

void BulletTrail::Awake() {
  const Transform* bullet = transform().parent();
  origin_ = bullet ? bullet->position() : transform().position();
  Stretch(0);
}

void BulletTrail::LateUpdate() {
  const Transform* bullet = transform().parent();
  // The inner max turns a negative maxLength into zero length.
  if (bullet) Stretch(std::min((bullet->position() - origin_).magnitude(), std::max(maxLength, 0.0f)));
}

void BulletTrail::Stretch(float length) {
  Vector3 scale = transform().localScale();
  scale.y = length;
  transform().SetLocalScale(scale);
  // Moving back by half the length keeps the front end at the bullet: length 2 is centred at -1.
  transform().SetLocalPosition(Vector3(0, 0, -length / 2));
}

}  // namespace tarvolo
