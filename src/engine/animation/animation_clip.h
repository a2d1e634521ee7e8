// A procedural animation clip: keyframed local positions, rotations (Euler degrees) and scales
// of named objects below the animated one, sampled with linear interpolation, and named
// events at clip times. Clips are data, usually JSON under assets/Animations/:
//
//   {
//     "length": 0.5, "loop": true,
//     "tracks": [
//       {"path": "LegL", "rotation": [[0, -35, 0, 0], [0.25, 35, 0, 0], [0.5, -35, 0, 0]]},
//       {"path": "Body", "position": [[0, 0, 0.5, 0], [0.25, 0, 0.56, 0]]},
//       {"path": "", "scale": [[0, 1, 1, 1], [0.5, 0, 0, 1]]}
//     ],
//     "events": [{"time": 0.05, "method": "footStep"}, {"time": 0.3, "method": "Say", "string": "hi"}]
//   }
//
// Each key is [time, x, y, z]. A path is a chain of child names from the animated object
// ("Body/ArmR/GunHand"); "" is the animated object itself. An event calls the method of that
// name on the animated object's components, with its "int", "float" or "string" argument.
// "length" defaults to the last key's time.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/math.h"
#include "engine/method_table.h"

namespace tarvolo {

enum class AnimatedProperty { LocalPosition, LocalRotation, LocalScale };

struct Keyframe {
  float time = 0;
  Vector3 value;
};

struct AnimationTrack {
  std::string path;
  AnimatedProperty property = AnimatedProperty::LocalRotation;
  std::vector<Keyframe> keys;  ///< in time order

  /// The value at `time`, held before the first key and after the last.
  Vector3 Sample(float time) const;
};

struct AnimationEvent {
  float time = 0;
  std::string method;
  std::optional<MethodArg> argument;
};

struct AnimationClip {
  std::string name;
  float length = 0;
  bool loop = false;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimationEvent> events;  ///< in time order

  /// Reads a clip; on failure returns nullopt and says why in `error`.
  static std::optional<AnimationClip> FromJson(const nlohmann::json& data, std::string name, std::string& error);
  /// Sorts keys and events by time and fills in the length when it is missing.
  void Finish();
};

}  // namespace tarvolo
