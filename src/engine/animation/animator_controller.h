// What an Animator plays: integer parameters, states (each a clip played at its own speed) and
// transitions between states chosen by the parameters. As JSON under assets/Animations/:
//
//   {
//     "parameters": {"State": 0},
//     "defaultState": "Idle",
//     "states": [
//       {"name": "Idle", "clip": "Animations/Clips/Idle"},
//       {"name": "Aim", "clip": "Animations/Clips/Aim", "speed": 1},
//       {"name": "Still"}
//     ],
//     "transitions": [
//       {"from": "any", "to": "Run", "conditions": [{"parameter": "State", "equals": 1}]}
//     ]
//   }
//
// A state's "clip" is a clip's resource path or a clip object written inline; a state without
// one holds the pose. Transitions are looked at when a parameter has changed (not every frame,
// so a state played by name stays until the next change): the first one, in file order, whose
// "from" is the current state or "any", whose target is another state and whose conditions
// all hold is taken. A condition compares a parameter with "equals", "notEquals", "greater"
// or "less".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/animation/animation_clip.h"

namespace tarvolo {

struct AnimatorState {
  std::string name;
  std::shared_ptr<const AnimationClip> clip;  ///< null: holds the pose
  float speed = 1;
};

struct AnimatorCondition {
  enum class Test { Equals, NotEquals, Greater, Less };
  std::string parameter;
  Test test = Test::Equals;
  int value = 0;

  bool Holds(int parameterValue) const;
};

struct AnimatorTransition {
  int from = -1;  ///< state index; -1 for any state
  int to = 0;
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorController {
  std::string name;
  std::map<std::string, int, std::less<>> parameters;  ///< with their starting values
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  int defaultState = 0;

  /// The index of the state of that name, or -1.
  int FindState(std::string_view stateName) const;

  /// Finds a clip by resource path when reading a controller.
  using ClipSource = std::function<std::shared_ptr<const AnimationClip>(const std::string& path)>;
  /// Reads a controller; on failure returns nullopt and says why in `error`.
  static std::optional<AnimatorController> FromJson(const nlohmann::json& data, std::string name,
                                                    const ClipSource& clips, std::string& error);
};

}  // namespace tarvolo
