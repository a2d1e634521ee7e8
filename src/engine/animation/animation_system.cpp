/*
 * Keeps the enabled animators in one unordered list and advances them after the frame's updates,
 * with Add and Remove called as they are enabled and disabled.
 */
#include "engine/animation/animation_system.h"

namespace tarvolo {

AnimationSystem& AnimationSystem::Of(Engine& engine) {
  if (AnimationSystem* system = engine.GetSystem<AnimationSystem>()) return *system;
  return engine.AddSystem<AnimationSystem>(engine);
}

void AnimationSystem::AfterUpdate(Engine& engine) {
  const float deltaTime = engine.time().deltaTime;
  // Events may enable, disable or destroy animators during the pass, so the loop walks a copy and
  // checks each entry again just before advancing it.
  pass_.assign(animators_.begin(), animators_.end());
  for (const Handle<Animator>& handle : pass_) {
    Animator* animator = handle.Get();
    if (animator && animator->system_ == this && !animator->destroyRequested()) animator->Advance(deltaTime);
  }
  pass_.clear();
}

void AnimationSystem::Add(Animator& animator) {
  if (animator.system_) return;
  animator.system_ = this;
  animator.systemIndex_ = animators_.size();
  animators_.push_back(&animator);
}

void AnimationSystem::Remove(Animator& animator) {
  if (animator.system_ != this) return;
  std::size_t index = animator.systemIndex_;
  // The last animator fills the gap: removing index 1 of 4 moves the one at 3 to 1.
  if (index + 1 != animators_.size()) {
    animators_[index] = animators_.back();
    animators_[index]->systemIndex_ = index;
  }
  animators_.pop_back();
  animator.system_ = nullptr;
}

}  // namespace tarvolo
