// What the player's character and the enemies share: the running dust at their heels, the
// animator they are driven through, and a step towards a road point that lands exactly on it.
#pragma once

#include "engine/game_object.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class Animator;

inline constexpr Vector3 kDustPosition{0, 0, -0.5f};
/// A walker this close to its target (squared distance) has arrived.
inline constexpr float kArrivalSqrDistance = 0.005f;

/// Creates "Effect/DustEffect" at the heels of `owner`, stopped; null when there is none.
Handle<GameObject> AttachDust(GameObject& owner);
void SetDustPlaying(const Handle<GameObject>& dust, bool playing);

/// Sets the animator's integer parameter "State".
void SetAnimatorState(const Handle<Animator>& animator, int state);
/// Plays a state by name.
void PlayAnimatorState(const Handle<Animator>& animator, const char* stateName);

/// Moves `body` by `distance` towards `target`. When that brings it close, or carries it past
/// the target as seen from `stepStart`, it is placed exactly on the target: true.
bool StepTowards(Transform& body, Vector3 target, Vector3 stepStart, float distance);

}  // namespace tarvolo
