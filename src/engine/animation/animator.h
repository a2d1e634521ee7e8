// Plays an animation controller on its object and the named objects below it. The animation
// system advances every enabled Animator once a frame, after Update and the routines, by the
// frame's game time (deltaTime) times `speed` times the state's speed. A disabled Animator
// freezes its pose where it is; parameters and Play still take effect and show once it is
// enabled again.
//
// Switching state puts every object the controller animates back into the pose it had when
// the Animator first played (so parts a clip leaves alone do not keep another clip's pose);
// objects no clip animates are never touched, and code may move them freely.
//
// Events of the clip are raised as its time passes them, also on every lap of a looping clip,
// by calling the method of that name on each component of this object that has it (disabled
// ones too, like delayed calls).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/component.h"

namespace tarvolo {

class AnimationSystem;

class Animator final : public Component {
  TARVOLO_COMPONENT(Animator)

 public:
  /// Resource path of the controller ("Animations/Controllers/Player"), read at first play.
  std::string controllerPath;
  /// Playback speed; 0 holds the pose, below 0 counts as 0.
  float speed = 1;

  void OnEnable() override;
  void OnDisable() override;
  bool wantsUpdates() const override { return false; }

  /// Plays this controller from its default state instead of the one at `controllerPath`.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* controller() const { return controller_.get(); }

  void SetInteger(std::string_view parameter, int value);
  int GetInteger(std::string_view parameter) const;
  /// Switches to the state of that name at once, from `normalizedTime` (0 to 1) of its clip.
  void Play(std::string_view state, float normalizedTime = 0);

  /// The state playing now ("" before anything plays).
  const std::string& currentState() const;
  bool IsInState(std::string_view state) const { return currentState() == state; }
  /// Seconds into the current state's clip (within one lap of a looping clip).
  float stateTime() const { return stateTime_; }

  /// Moves the animation on by `deltaTime` seconds of game time (the animation system calls it).
  void Advance(float deltaTime);

 private:
  /// One animated object with the pose it is reset to.
  struct Binding {
    std::string path;
    Handle<GameObject> target;
    Vector3 restPosition;
    Quaternion restRotation;
    Vector3 restScale;
    bool position = false, rotation = false, scale = false;  // animated by some clip
  };

  friend class AnimationSystem;

  bool Ready();
  void Bind();
  void Enter(int state, float clipTime);
  void TakeTransition();
  void ApplyPose();
  void RaiseEvents(float from, float delta, bool fromStartOfState);
  void Raise(const AnimationEvent& event);

  AnimationSystem* system_ = nullptr;  // set while enabled
  std::size_t systemIndex_ = 0;
  std::shared_ptr<const AnimatorController> controller_;
  bool controllerMissing_ = false;
  bool bound_ = false;
  std::vector<Binding> bindings_;
  std::vector<std::vector<int>> trackBindings_;  // per state, per track of its clip: index in bindings_
  std::map<std::string, int, std::less<>> parameters_;
  bool parametersChanged_ = true;
  int state_ = -1;
  float stateTime_ = 0;
  bool freshState_ = false;   // just entered: events at its start time are still due
  bool resetPending_ = false;  // the rest pose goes back before the next pose is applied
  std::uint64_t stateSerial_ = 0;  // counts state entries, so an event can tell a switch happened
};

}  // namespace tarvolo
