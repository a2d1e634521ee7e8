// The animation of one engine: its library of clips and controllers, and the pass after
// Update and the routines that moves every enabled Animator on by the frame's game time.
#pragma once

#include <vector>

#include "engine/animation/animation_library.h"
#include "engine/animation/animator.h"
#include "engine/engine.h"

namespace tarvolo {

class AnimationSystem : public EngineSystem {
 public:
  explicit AnimationSystem(const Engine& engine) : library_(engine) {}

  /// The engine's animation system, created on first use.
  static AnimationSystem& Of(Engine& engine);

  AnimationLibrary& library() { return library_; }

  void AfterUpdate(Engine& engine) override;

  // --- used by Animator ------------------------------------------------------------------
  void Add(Animator& animator);
  void Remove(Animator& animator);

 private:
  AnimationLibrary library_;
  std::vector<Animator*> animators_;  // the enabled ones
  std::vector<Handle<Animator>> pass_;  // this frame's, as handles: events may destroy animators
};

}  // namespace tarvolo
