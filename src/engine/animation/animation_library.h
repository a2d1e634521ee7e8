// Clips and controllers of one engine, read once from JSON text resources
// (<asset root>/<path>.json) and shared by every Animator that plays them. Code may add its own
// under a path of its choosing before anything asks for that path.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/animator_controller.h"

namespace tarvolo {

class Engine;

class AnimationLibrary {
 public:
  explicit AnimationLibrary(const Engine& engine) : engine_(engine) {}

  /// The clip at a resource path ("Animations/Clips/Run"), or null with an error in the log.
  std::shared_ptr<const AnimationClip> Clip(const std::string& path);
  /// The controller at a resource path ("Animations/Controllers/Player"), or null likewise.
  std::shared_ptr<const AnimatorController> Controller(const std::string& path);

  void AddClip(const std::string& path, AnimationClip clip);
  void AddController(const std::string& path, AnimatorController controller);

 private:
  const Engine& engine_;
  std::map<std::string, std::shared_ptr<const AnimationClip>> clips_;
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers_;
};

}  // namespace tarvolo
