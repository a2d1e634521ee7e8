// A scene object: a name, a tag, a physics layer, an active flag, a transform and the
// components that give it behaviour. Objects are created and destroyed through the Engine.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/transform.h"

namespace tarvolo {

class Scene;

class GameObject : public Object {
 public:
  GameObject(Engine& engine, std::string name);
  ~GameObject() override;

  Engine& engine() const { return *engine_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Physics layer, 0 to 31.
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }

  bool activeSelf() const { return activeSelf_; }
  /// Active here and in every parent up to the root.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene* scene() const;

  /// Creates a component on this object. Awake (and OnEnable) follow at once when the object
  /// is active, or when the template being built has been completed.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    const std::type_info* type = &typeid(T);
    for (const ComponentLookup& lookup : lookups_) {
      if (lookup.type == type) return static_cast<T*>(lookup.found);
    }
    T* found = SearchComponent<T>();
    lookups_.push_back({type, found});
    return found;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get()); match && !component->destroyRequested())
        found.push_back(match);
    }
    return found;
  }
  /// This object's component or the first in its descendants, depth first in child order.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

 private:
  friend class Engine;
  friend class Transform;
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  T* SearchComponent() const {
    for (const auto& component : components_) {
      if (component->destroyRequested()) continue;
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  /// After a component was added or is being destroyed: the remembered answers may be stale.
  void ForgetComponentLookups() { lookups_.clear(); }
  /// Keeps the scene's root list and the components' active state in line after a re-parent.
  void OnParentChanged(int previousSceneId);
  /// Brings the kept hierarchy state of this object and its descendants in line after its
  /// own active flag or its parent changed. Calls no component, so it is done before any is.
  void RefreshActiveInHierarchy();

  Engine* engine_;
  Transform transform_;
  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  // Kept up to date on every change of an active flag or a parent: the engine asks it for
  // every component several times a frame, and walking the parents each time added up.
  bool activeInHierarchy_ = true;
  int sceneId_ = -1;  // scene of a root object; children follow their root
  std::size_t ownerIndex_ = 0;  // place in the engine's list of owned objects
  std::vector<std::unique_ptr<Component>> components_;
  // GetComponent's answers by type (null ones too), good until the components change: the UI
  // layout asks the same objects the same few questions many times a frame, and each fresh
  // answer costs a type check of every component.
  struct ComponentLookup {
    const std::type_info* type;
    void* found;
  };
  mutable std::vector<ComponentLookup> lookups_;
};

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* own = GetComponent<T>()) return own;
  for (const Transform* child : transform_.children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
  }
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> found;
  if (!includeInactive && !activeInHierarchy()) return found;
  for (T* own : GetComponents<T>()) found.push_back(own);
  for (const Transform* child : transform_.children()) {
    for (T* below : child->gameObject().GetComponentsInChildren<T>(includeInactive)) found.push_back(below);
  }
  return found;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  for (const Transform* current = &transform_; current; current = current->parent()) {
    if (T* found = current->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}

}  // namespace tarvolo
