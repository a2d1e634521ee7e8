// The base of every game component: a small set of lifecycle hooks with empty defaults,
// delayed calls by method name and routines. A component belongs to one GameObject, which
// owns it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/method_table.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace tarvolo {

class Collider;
class GameObject;
class Transform;
struct Time;
class Random;

/// Identifies a routine started by a component, for StopCoroutine.
struct RoutineId {
  std::uint64_t value = 0;
  explicit operator bool() const { return value != 0; }
};

class Component : public Object {
 public:
  ~Component() override = default;

  // Lifecycle, in the order the engine calls them. Awake once, when the object is first
  // active; OnEnable/OnDisable whenever the component starts or stops taking part; Start once,
  // before the first Update; OnDestroy last.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void Start() {}
  virtual void FixedUpdate() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnDestroy() {}

  /// False for components that take no part in the per-frame updates (colliders, looks):
  /// the engine asks once, when the component is added, and leaves them out of its updates.
  virtual bool wantsUpdates() const { return true; }

  virtual const MethodTable& methodTable() const;
  virtual const char* typeName() const { return "Component"; }

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  Engine& engine() const;
  const Time& time() const;
  Random& random() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  /// Enabled and on an object that is active in the hierarchy.
  bool isActiveAndEnabled() const;

  template <class T>
  T* GetComponent() const;

  // Delayed calls by method name, in scaled time. They go on while the component is disabled
  // or its object inactive, and end when it is destroyed.
  void Invoke(std::string_view method, float delaySeconds);
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  bool IsInvoking() const;
  /// Calls a method of this component's table now; false when there is no such method.
  bool CallMethod(std::string_view method, std::span<const MethodArg> args = {});

  /// Starts a routine at once; it runs until its first wait. Returns a null id when the
  /// object is inactive (a routine cannot run there), as the routine is then dropped.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

 private:
  friend class GameObject;
  friend class Engine;
  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable called and not yet matched by OnDisable
  std::uint64_t registration_ = 0;  // order of registration with the engine, from 1
};

}  // namespace tarvolo
