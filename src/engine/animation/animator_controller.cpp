/*
 * Builds an AnimatorController from JSON and answers the lookups an Animator makes while playing
 * it. FromJson reads the states before the default state and the transitions, because those name
 * states and are turned into indices into the finished list. The Read helpers report failure by
 * returning false with a text in error, while type errors thrown by the JSON library are caught in
 * FromJson, so both end as nullopt. Clips named by path come from the callback, and inline ones
 * are built on the spot.
 */
#include "engine/animation/animator_controller.h"

#include <nlohmann/json.hpp>

namespace tarvolo {

namespace {

bool ReadCondition(const nlohmann::json& data, AnimatorCondition& condition, std::string& error) {
  static const std::pair<const char*, AnimatorCondition::Test> kTests[] = {
      {"equals", AnimatorCondition::Test::Equals},
      {"notEquals", AnimatorCondition::Test::NotEquals},
      {"greater", AnimatorCondition::Test::Greater},
      {"less", AnimatorCondition::Test::Less},
  };
  // value throws on anything but an object, hence the order; a missing key gives null, which fails
  // is_string just like a wrong type.
  if (!data.is_object() || !data.value("parameter", nlohmann::json()).is_string()) {
    error = "a condition needs a \"parameter\"";
    return false;
  }
  condition.parameter = data["parameter"].get<std::string>();
  // The first key in table order wins and the rest are ignored, so a range such as 2 to 4 takes
  // two conditions, greater 1 and less 5.
  for (const auto& [key, test] : kTests) {
    if (!data.contains(key)) continue;
    condition.test = test;
    condition.value = data[key].get<int>();
    return true;
  }
  error = "a condition needs one of \"equals\", \"notEquals\", \"greater\", \"less\"";
  return false;
}

bool ReadState(const nlohmann::json& data, const std::string& controllerName,
               const AnimatorController::ClipSource& clips, AnimatorState& state, std::string& error) {
  if (!data.is_object() || !data.value("name", nlohmann::json()).is_string()) {
    error = "a state needs a \"name\"";
    return false;
  }
  state.name = data["name"].get<std::string>();
  state.speed = data.value("speed", 1.0f);
  const nlohmann::json clip = data.value("clip", nlohmann::json());
  // A clip that is absent, or neither a string nor an object, leaves the pointer null.
  if (clip.is_string()) {
    state.clip = clips(clip.get<std::string>());
    if (!state.clip) {
      error = "state \"" + state.name + "\": no clip at \"" + clip.get<std::string>() + "\"";
      return false;
    }
  } else if (clip.is_object()) {
    std::optional<AnimationClip> written = AnimationClip::FromJson(clip, controllerName + "/" + state.name, error);
    if (!written) return false;
    state.clip = std::make_shared<const AnimationClip>(std::move(*written));
  }
  return true;
}

}  // namespace

bool AnimatorCondition::Holds(int parameterValue) const {
  switch (test) {
    case Test::Equals: return parameterValue == value;
    case Test::NotEquals: return parameterValue != value;
    // The parameter is on the left: with value 3, a parameter of 4 holds and 3 does not.
    case Test::Greater: return parameterValue > value;
    case Test::Less: return parameterValue < value;
  }
  return false;
}

int AnimatorController::FindState(std::string_view stateName) const {
  for (std::size_t index = 0; index < states.size(); ++index) {
    // With duplicate names the first one is found.
    if (states[index].name == stateName) return static_cast<int>(index);
  }
  return -1;
}

std::optional<AnimatorController> AnimatorController::FromJson(const nlohmann::json& data, std::string name,
                                                               const ClipSource& clips, std::string& error) {
  try {
    if (!data.is_object()) {
      error = "a controller must be a JSON object";
      return std::nullopt;
    }
    AnimatorController controller;
    controller.name = std::move(name);
    // Kept in a local because items() refers to the object it walks and does not own it.
    const nlohmann::json parameters = data.value("parameters", nlohmann::json::object());
    for (const auto& [parameter, value] : parameters.items()) {
      controller.parameters[parameter] = value.get<int>();
    }
    for (const nlohmann::json& state : data.value("states", nlohmann::json::array())) {
      AnimatorState read;
      if (!ReadState(state, controller.name, clips, read, error)) return std::nullopt;
      controller.states.push_back(std::move(read));
    }
    if (controller.states.empty()) {
      error = "a controller needs at least one state";
      return std::nullopt;
    }
    // Without a "defaultState" the first state is used, which the check above guarantees to exist.
    std::string defaultState = data.value("defaultState", controller.states.front().name);
    controller.defaultState = controller.FindState(defaultState);
    if (controller.defaultState < 0) {
      error = "no state \"" + defaultState + "\" to start in";
      return std::nullopt;
    }
    for (const nlohmann::json& transition : data.value("transitions", nlohmann::json::array())) {
      AnimatorTransition read;
      std::string from = transition.value("from", "any");
      std::string to = transition.value("to", "");
      // -1 stands for any state here but for not found in FindState, so the check below also looks
      // at the text.
      read.from = from == "any" ? -1 : controller.FindState(from);
      read.to = controller.FindState(to);
      if ((from != "any" && read.from < 0) || read.to < 0) {
        error = "a transition from \"" + from + "\" to \"" + to + "\" names a state that is not there";
        return std::nullopt;
      }
      for (const nlohmann::json& condition : transition.value("conditions", nlohmann::json::array())) {
        AnimatorCondition readCondition;
        if (!ReadCondition(condition, readCondition, error)) return std::nullopt;
        read.conditions.push_back(std::move(readCondition));
      }
      controller.transitions.push_back(std::move(read));
    }
    return controller;
  } catch (const nlohmann::json::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

}  // namespace tarvolo
