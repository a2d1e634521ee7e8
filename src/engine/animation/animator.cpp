/*
 * Plays the controller's states by sampling clips into transforms and raising the events that the
 * time passes. Advance drives it: Ready loads and binds the controller when needed, a changed
 * parameter may take one transition, then the time moves, the pose is written and the events go
 * out. SetInteger and Play write no transforms; the next Advance shows their effect. Enter is the
 * one way into a state, and its flags and serial number tell ApplyPose and RaiseEvents about the
 * switch.
 */
#include "engine/animation/animator.h"

#include <algorithm>

#include <spdlog/spdlog.h>

#include "engine/animation/animation_system.h"
#include "engine/engine.h"

namespace tarvolo {

namespace {
/// Laps of a looping clip whose events one frame may raise; more only for a clip far shorter
/// than a frame, whose events would flood the frame anyway.
constexpr int kMaxLapsPerAdvance = 8;
}  // namespace

const MethodTable& Animator::Methods() {
  static const MethodTable table;
  return table;
}

void Animator::OnEnable() { AnimationSystem::Of(engine()).Add(*this); }

void Animator::OnDisable() {
  if (system_) system_->Remove(*this);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  controllerMissing_ = false;
  // Unbinding makes the next Ready look up the new controller's targets, and state -1 makes the
  // next Advance enter its default state. Values in parameters_ are kept and win over the new
  // controller's starting values.
  bound_ = false;
  state_ = -1;
  parametersChanged_ = true;
}

bool Animator::Ready() {
  if (!controller_) {
    if (controllerMissing_ || controllerPath.empty()) return false;
    controller_ = AnimationSystem::Of(engine()).library().Controller(controllerPath);
    // A failed load is remembered, so a missing controller is not looked up and logged every
    // frame; SetController clears the mark.
    controllerMissing_ = !controller_;
    if (!controller_) return false;
  }
  if (!bound_) Bind();
  return true;
}

void Animator::Bind() {
  bindings_.clear();
  trackBindings_.assign(controller_->states.size(), {});
  // Leaves values that were set earlier alone: SetInteger("State", 2) before the first play is
  // still 2 here although the controller starts it at 0.
  for (const auto& [parameter, value] : controller_->parameters) parameters_.try_emplace(parameter, value);
  for (std::size_t state = 0; state < controller_->states.size(); ++state) {
    const AnimationClip* clip = controller_->states[state].clip.get();
    if (!clip) continue;
    for (const AnimationTrack& track : clip->tracks) {
      auto found = std::find_if(bindings_.begin(), bindings_.end(),
                                [&](const Binding& binding) { return binding.path == track.path; });
      if (found == bindings_.end()) {
        found = bindings_.emplace(bindings_.end());
        found->path = track.path;
      }
      found->position |= track.property == AnimatedProperty::LocalPosition;
      found->rotation |= track.property == AnimatedProperty::LocalRotation;
      found->scale |= track.property == AnimatedProperty::LocalScale;
      // One entry per track, in track order, which ApplyPose relies on; an index stays valid while
      // bindings_ grows, where a pointer would not.
      trackBindings_[state].push_back(static_cast<int>(found - bindings_.begin()));
    }
  }
  for (Binding& binding : bindings_) {
    Transform* target = binding.path.empty() ? &transform() : transform().Find(binding.path);
    if (!target) {
      spdlog::warn("animator on '{}': no child '{}' to animate", gameObject().name(), binding.path);
      // The binding stays in the list with an empty handle, so the stored indices still fit and
      // ApplyPose skips it.
      continue;
    }
    binding.target = &target->gameObject();
    binding.restPosition = target->localPosition();
    binding.restRotation = target->localRotation();
    binding.restScale = target->localScale();
  }
  bound_ = true;
}

void Animator::SetInteger(std::string_view parameter, int value) {
  auto found = parameters_.find(parameter);
  if (found == parameters_.end()) {
    // The value seen so far may come from the controller or be the 0 for unknown names, so storing
    // that same number does not count as a change.
    int before = GetInteger(parameter);
    parameters_.emplace(std::string(parameter), value);
    parametersChanged_ |= before != value;
    return;
  }
  if (found->second == value) return;
  found->second = value;
  parametersChanged_ = true;
}

int Animator::GetInteger(std::string_view parameter) const {
  if (auto found = parameters_.find(parameter); found != parameters_.end()) return found->second;
  if (controller_) {
    if (auto found = controller_->parameters.find(parameter); found != controller_->parameters.end()) return found->second;
  }
  return 0;
}

void Animator::Play(std::string_view state, float normalizedTime) {
  if (!Ready()) {
    spdlog::warn("animator on '{}' has no controller to play '{}'", gameObject().name(), state);
    return;
  }
  int index = controller_->FindState(state);
  if (index < 0) {
    spdlog::warn("animator on '{}' has no state '{}'", gameObject().name(), state);
    return;
  }
  const AnimationClip* clip = controller_->states[static_cast<std::size_t>(index)].clip.get();
  Enter(index, clip ? Mathf::Clamp01(normalizedTime) * clip->length : 0);
  parametersChanged_ = false;  // a state played by name stays until a parameter changes again
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return state_ >= 0 ? controller_->states[static_cast<std::size_t>(state_)].name : none;
}

void Animator::Enter(int state, float clipTime) {
  state_ = state;
  stateTime_ = clipTime;
  freshState_ = true;
  resetPending_ = true;
  // Entering the same state again counts too, so an event that restarts its own state also ends
  // the current round of events.
  ++stateSerial_;
}

void Animator::TakeTransition() {
  for (const AnimatorTransition& transition : controller_->transitions) {
    // A transition into the current state is skipped, so an "any" transition does not restart its
    // state when some other parameter changes.
    if ((transition.from >= 0 && transition.from != state_) || transition.to == state_) continue;
    // An empty condition list holds. One change takes one transition at most: after A to B, a
    // matching B to C waits for the next change.
    bool holds = std::all_of(transition.conditions.begin(), transition.conditions.end(),
                             [&](const AnimatorCondition& condition) { return condition.Holds(GetInteger(condition.parameter)); });
    if (!holds) continue;
    Enter(transition.to, 0);
    return;
  }
}

void Animator::Advance(float deltaTime) {
  if (!Ready()) return;
  if (state_ < 0) Enter(controller_->defaultState, 0);
  if (parametersChanged_) {
    parametersChanged_ = false;
    TakeTransition();
  }
  const AnimatorState& state = controller_->states[static_cast<std::size_t>(state_)];
  const float delta = std::max(0.0f, deltaTime * speed * state.speed);
  const float from = stateTime_;
  if (const AnimationClip* clip = state.clip.get(); clip && clip->length > 0) {
    // With a length of 1.2, 1.1 + 0.25 wraps to 0.15 in a looping clip and stops at 1.2 otherwise.
    stateTime_ = clip->loop ? Mathf::Repeat(from + delta, clip->length) : std::min(from + delta, clip->length);
  }
  ApplyPose();
  // The pose is already written when receivers run. The flag is cleared first because an event may
  // call Play, which sets it for the next Advance, and no member is touched afterwards because an
  // event may destroy this animator.
  bool fromStart = freshState_;
  freshState_ = false;
  RaiseEvents(from, delta, fromStart);
}

void Animator::ApplyPose() {
  // This comes before the clip check, so entering a state without a clip shows the rest pose.
  if (resetPending_) {
    resetPending_ = false;
    for (const Binding& binding : bindings_) {
      GameObject* target = binding.target.Get();
      if (!target) continue;
      if (binding.position) target->transform().SetLocalPosition(binding.restPosition);
      if (binding.rotation) target->transform().SetLocalRotation(binding.restRotation);
      if (binding.scale) target->transform().SetLocalScale(binding.restScale);
    }
  }
  const AnimationClip* clip = controller_->states[static_cast<std::size_t>(state_)].clip.get();
  if (!clip) return;
  const std::vector<int>& targets = trackBindings_[static_cast<std::size_t>(state_)];
  for (std::size_t index = 0; index < clip->tracks.size(); ++index) {
    GameObject* target = bindings_[static_cast<std::size_t>(targets[index])].target.Get();
    if (!target) continue;
    const AnimationTrack& track = clip->tracks[index];
    Vector3 value = track.Sample(stateTime_);
    switch (track.property) {
      case AnimatedProperty::LocalPosition: target->transform().SetLocalPosition(value); break;
      case AnimatedProperty::LocalRotation: target->transform().SetLocalEulerAngles(value); break;
      case AnimatedProperty::LocalScale: target->transform().SetLocalScale(value); break;
    }
  }
}

void Animator::RaiseEvents(float from, float delta, bool fromStartOfState) {
  // The clip stays alive through the events even if one of them swaps the controller.
  std::shared_ptr<const AnimationClip> clip = controller_->states[static_cast<std::size_t>(state_)].clip;
  if (!clip || clip->events.empty()) return;
  Handle<Animator> self(this);
  const std::uint64_t serial = stateSerial_;
  // Raises the events in [start, end] (or (start, end]); false once an event switched the
  // state, or disabled or destroyed this animator.
  auto raiseBetween = [&](float start, float end, bool includeStart) {
    for (const AnimationEvent& event : clip->events) {
      // Relies on the events being sorted by time.
      if (event.time > end) break;
      if (event.time < start || (!includeStart && event.time == start)) continue;
      Raise(event);
      // The handle is tested first, because the other checks read this object.
      if (!self || destroyRequested() || stateSerial_ != serial || !isActiveAndEnabled()) return false;
    }
    return true;
  };
  const float length = clip->length;
  if (!clip->loop || length <= 0) {
    // Once the clip stands at its end, start equals end and the start is excluded, so an event
    // there is not raised again on later frames.
    raiseBetween(from, std::min(from + delta, length), fromStartOfState);
    return;
  }
  float start = from, remaining = delta;
  bool includeStart = fromStartOfState;
  // With length 1, from 0.9 and delta 1.3 this covers (0.9, 1], then [0, 1], then [0, 0.2], and
  // 0.2 is also where Repeat left stateTime_. Landing exactly on the end raises events at 0 now,
  // and the next frame excludes them as its start.
  for (int lap = 0; lap < kMaxLapsPerAdvance; ++lap) {
    float end = start + remaining;
    if (end < length) {
      raiseBetween(start, end, includeStart);
      return;
    }
    if (!raiseBetween(start, length, includeStart)) return;
    remaining = end - length;
    start = 0;
    includeStart = true;
  }
}

void Animator::Raise(const AnimationEvent& event) {
  // Handles are collected first, since a called method may add or destroy components while the
  // loop runs.
  std::vector<Handle<Component>> receivers;
  for (const auto& component : gameObject().components()) receivers.emplace_back(component.get());
  bool heard = false;
  for (const Handle<Component>& handle : receivers) {
    Component* receiver = handle.Get();
    if (!receiver || receiver->destroyRequested() || !receiver->methodTable().Find(event.method)) continue;
    heard = true;
    if (event.argument) receiver->CallMethod(event.method, std::span<const MethodArg>(&*event.argument, 1));
    else receiver->CallMethod(event.method);
  }
  if (!heard) spdlog::debug("animation event '{}' on '{}' has no receiver", event.method, gameObject().name());
}

}  // namespace tarvolo
