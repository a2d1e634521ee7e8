/*
 * Keeps three pieces of cached state true as objects change: the active-in-hierarchy flag, the
 * scene's root list and the remembered component lookups. Each change updates this state first and
 * only then tells the engine, so whatever the engine does in response sees settled values.
 */
#include "engine/game_object.h"

#include <algorithm>

#include "engine/engine.h"

namespace tarvolo {

GameObject::GameObject(Engine& engine, std::string name)
    : engine_(&engine), transform_(*this), name_(std::move(name)) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveInHierarchy();
  engine_->RefreshParticipation(*this);
}

void GameObject::RefreshActiveInHierarchy() {
  const Transform* parent = transform_.parent();
  const bool active = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy_);
  if (active == activeInHierarchy_) return;  // the descendants already agree with it
  activeInHierarchy_ = active;
  for (Transform* child : transform_.children()) child->gameObject().RefreshActiveInHierarchy();
}

Scene* GameObject::scene() const {
  // Only the root's scene id counts, because a child keeps whatever id it had before it was
  // parented.
  const Transform& top = const_cast<Transform&>(transform_).root();
  return engine_->SceneById(top.gameObject().sceneId_);
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& added = *component;
  added.gameObject_ = this;
  components_.push_back(std::move(component));
  // A remembered null for this type would otherwise hide the new component.
  ForgetComponentLookups();
  engine_->RegisterComponent(added);
}

void GameObject::OnParentChanged(int previousSceneId) {
  RefreshActiveInHierarchy();
  if (Scene* previous = engine_->SceneById(previousSceneId)) {
    auto& roots = previous->roots_;
    // Erasing first also keeps an object that was and stays a root from being listed twice.
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    if (!transform_.parent()) {
      sceneId_ = previousSceneId;
      roots.push_back(this);
    }
  }
  engine_->RefreshParticipation(*this);
}

}  // namespace tarvolo
