/*
 * Passes a component's requests to its GameObject and on to the Engine, which holds the delayed
 * calls and routines. gameObject_ starts out null, so a component's constructor is too early for
 * them.
 */
#include "engine/component.h"

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& Component::methodTable() const {
  static const MethodTable empty;
  return empty;
}

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const Time& Component::time() const { return engine().time(); }
Random& Component::random() const { return engine().random(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Changed before the engine is told, so enabled() already gives the new state during that call.
  enabled_ = enabled;
  engine().OnComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_->activeInHierarchy(); }

void Component::Invoke(std::string_view method, float delaySeconds) {
  // The last argument is the repeat interval; InvokeRepeating with 0 asks for the same as this.
  engine().ScheduleInvoke(*this, method, delaySeconds, 0);
}

void Component::InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds) {
  engine().ScheduleInvoke(*this, method, delaySeconds, repeatSeconds);
}

void Component::CancelInvoke(std::string_view method) {
  // CancelInvoke() passes an empty name to mean every method, so one given here is dropped before
  // it cancels them all.
  if (!method.empty()) engine().CancelInvokes(*this, method);
}

void Component::CancelInvoke() { engine().CancelInvokes(*this, {}); }

bool Component::IsInvoking(std::string_view method) const {
  return !method.empty() && engine().HasInvoke(*this, method);
}

bool Component::IsInvoking() const { return engine().HasInvoke(*this, {}); }

bool Component::CallMethod(std::string_view method, std::span<const MethodArg> args) {
  const MethodTable::Invoker* invoker = methodTable().Find(method);
  if (!invoker) return false;
  (*invoker)(*this, args);
  return true;
}

RoutineId Component::StartCoroutine(Routine routine) { return engine().StartRoutine(*this, std::move(routine)); }

void Component::StopCoroutine(RoutineId id) {
  // StopAllCoroutines passes the null id to mean all routines; the null id of a routine that could
  // not start must not get that far.
  if (id) engine().StopRoutine(*this, id);
}

void Component::StopAllCoroutines() { engine().StopRoutine(*this, RoutineId{}); }

}  // namespace tarvolo
