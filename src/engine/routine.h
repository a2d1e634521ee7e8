// Step-wise routines as C++20 coroutines. A component starts one with StartCoroutine; the
// engine resumes it when what it waits for has come. Inside a routine:
//   co_await WaitForSeconds(1.5f);   // scaled game time
//   co_await WaitForSecondsRealtime(0.5f);
//   co_await NextFrame();            // the next frame's routine step
//   co_await EndOfFrame();           // after this frame's late updates
//   co_await WaitUntil([&] { return done; });
//   co_await OtherRoutine();         // runs it to its end first
// A routine is owned by its component and ends when the component's object is deactivated
// or destroyed.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <type_traits>
#include <utility>

namespace tarvolo {

enum class WaitKind { None, Seconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

struct RoutinePromise;
using RoutineHandle = std::coroutine_handle<RoutinePromise>;

struct RoutineWait {
  WaitKind kind = WaitKind::None;
  double until = 0;             // for Seconds (scaled) and RealSeconds (unscaled)
  long frame = 0;               // for NextFrame: the frame it was asked in
  std::function<bool()> check;  // for Until
};

class Routine {
 public:
  using promise_type = RoutinePromise;

  Routine() = default;
  explicit Routine(RoutineHandle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  /// Gives up ownership of the coroutine frame (the engine's scheduler takes it).
  RoutineHandle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine inside another runs it first; the outer one resumes when it ends.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  void await_suspend(std::coroutine_handle<> outer);
  void await_resume() const noexcept {}

 private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  RoutineHandle handle_;
};

struct RoutinePromise {
  RoutineWait wait;
  RoutineHandle child;                 // the routine this one awaits, owned by this frame
  std::exception_ptr failure;

  Routine get_return_object() { return Routine(RoutineHandle::from_promise(*this)); }
  std::suspend_always initial_suspend() noexcept { return {}; }
  std::suspend_always final_suspend() noexcept { return {}; }
  void return_void() noexcept {}
  void unhandled_exception() noexcept { failure = std::current_exception(); }
};

/// The current frame and clocks, as the scheduler last saw them; awaiters record their
/// deadlines against these.
struct RoutineClock {
  double time = 0;
  double unscaledTime = 0;
  long frame = 0;
};
RoutineClock& CurrentRoutineClock();

namespace detail {
struct WaitAwaiter {
  RoutineWait wait;
  bool await_ready() const noexcept { return false; }
  void await_suspend(RoutineHandle handle) { handle.promise().wait = std::move(wait); }
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter WaitForSeconds(float seconds) {
  return {{WaitKind::Seconds, CurrentRoutineClock().time + seconds, 0, {}}};
}
inline detail::WaitAwaiter WaitForSecondsRealtime(float seconds) {
  return {{WaitKind::RealSeconds, CurrentRoutineClock().unscaledTime + seconds, 0, {}}};
}
inline detail::WaitAwaiter NextFrame() { return {{WaitKind::NextFrame, 0, CurrentRoutineClock().frame, {}}}; }
inline detail::WaitAwaiter EndOfFrame() { return {{WaitKind::EndOfFrame, 0, 0, {}}}; }
/// GCC 12 destroys a temporary that lives across a co_await twice, so a predicate that owns
/// something (a lambda capturing a shared_ptr or a string by value) must be named first:
///   auto ready = [load] { return load->isDone(); };
///   co_await WaitUntil(ready);
/// Predicates with nothing to destroy (captures by reference) may be written in place.
template <class Predicate>
detail::WaitAwaiter WaitUntil(Predicate&& ready) {
  static_assert(std::is_lvalue_reference_v<Predicate> ||
                    std::is_trivially_destructible_v<std::remove_reference_t<Predicate>>,
                "name a predicate that owns captures before co_await WaitUntil(...)");
  return {{WaitKind::Until, 0, 0, std::function<bool()>(ready)}};
}

inline void Routine::await_suspend(std::coroutine_handle<> outer) {
  auto outerHandle = RoutineHandle::from_address(outer.address());
  outerHandle.promise().child = handle_;
  outerHandle.promise().wait = {WaitKind::Child, 0, 0, {}};
}

}  // namespace tarvolo
