/*
 * Small helpers for walking characters: they attach and switch a dust effect, drive an animator
 * and step a body towards a point. The dust and animator calls do nothing when their handle is
 * empty.
 */
#include "level/character_rig.h"

#include "engine/animation/animator.h"
#include "engine/engine.h"
#include "engine/render/particle_emitter.h"

namespace tarvolo {

Handle<GameObject> AttachDust(GameObject& owner) {
  GameObject* dust = owner.engine().Instantiate("Effect/DustEffect", &owner.transform());
  if (!dust) return {};
  dust->transform().SetLocalPosition(kDustPosition);
  dust->transform().SetLocalRotation(Quaternion::identity());
  // The effect stays off until a caller turns it on through SetDustPlaying.
  SetDustPlaying(dust, false);
  return dust;
}

void SetDustPlaying(const Handle<GameObject>& dust, bool playing) {
  GameObject* object = dust.Get();
  ParticleEmitter* emitter = object ? object->GetComponentInChildren<ParticleEmitter>(true) : nullptr;
  if (!emitter) return;
  if (playing) emitter->Play();
  else emitter->Stop();
}

void SetAnimatorState(const Handle<Animator>& animator, int state) {
  if (Animator* target = animator.Get()) target->SetInteger("State", state);
}

void PlayAnimatorState(const Handle<Animator>& animator, const char* stateName) {
  if (Animator* target = animator.Get()) target->Play(stateName);
}

bool StepTowards(Transform& body, Vector3 target, Vector3 stepStart, float distance) {
  const Vector3 direction = (target - body.position()).normalized();
  body.SetPosition(body.position() + direction * distance);
  const Vector3 position = body.position();
  // The limit is a squared distance, so arrival counts within about 0.07 units.
  const bool close = (target - position).sqrMagnitude() <= kArrivalSqrDistance;
  // With the start at 0, the target at 3 and the body now at 3.5, 9 <= 12.25 holds and the body is
  // put back on 3.
  const bool overshot = (target - stepStart).sqrMagnitude() <= (position - stepStart).sqrMagnitude();
  if (!close && !overshot) return false;
  body.SetPosition(target);
  return true;
}

}  // namespace tarvolo
