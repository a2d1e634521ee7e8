// Scenes known by build index, their root objects, and background loads whose activation
// can be held back.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarvolo {

class Engine;
class GameObject;

class Scene {
 public:
  Scene(int id, int buildIndex, std::string name) : id_(id), buildIndex_(buildIndex), name_(std::move(name)) {}

  int id() const { return id_; }
  int buildIndex() const { return buildIndex_; }
  const std::string& name() const { return name_; }
  /// Root objects in creation order.
  const std::vector<GameObject*>& rootObjects() const { return roots_; }

 private:
  friend class Engine;
  friend class GameObject;
  int id_;
  int buildIndex_;
  std::string name_;
  std::vector<GameObject*> roots_;
};

/// Fills a freshly created scene with its objects.
using SceneBuilder = std::function<void(Engine&, Scene&)>;

/// A background scene load. Its progress stops at 0.9 while activation is held back; once
/// allowed, the engine switches scenes at the end of a frame and the load is done.
class AsyncOperation {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowSceneActivation = true;

 private:
  friend class Engine;
  int buildIndex_ = 0;
  double startedAt_ = 0;  // unscaled time
  float progress_ = 0;
  bool done_ = false;
};

}  // namespace tarvolo
