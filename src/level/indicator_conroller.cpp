/*
 * Places the marker afresh each frame from two targets, taking x and z from the main one and the
 * height from the head.
 */
#include "level/indicator_conroller.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& IndicatorConroller::Methods() {
  static const MethodTable table;
  return table;
}

void IndicatorConroller::SetTarget(GameObject* main, GameObject* head) {
  mainTarget = main;
  headTarget = head;
}

void IndicatorConroller::Update() {
  const GameObject* main = mainTarget.Get();
  const GameObject* head = headTarget.Get();
  // With either target missing the marker stays put and does not spin.
  if (!main || !head) return;
  const float dt = time().deltaTime;
  const Vector3 ground = main->transform().position();
  // At 60 frames a second each step closes about 0.42 of the gap (25 / 60).
  const float height =
      Mathf::Lerp(transform().position().y, head->transform().position().y + kHeightAboveHead, kEase * dt);
  transform().SetPosition(Vector3(ground.x, height, ground.z));
  transform().Rotate(Vector3(0, kDegreesPerSecond * dt, 0), Space::Self);
}

}  // namespace tarvolo
