/*
 * Turns JSON into a clip and samples its tracks. FromJson gathers tracks and events through
 * ReadKeys and ReadEvent, then calls Finish, which puts them in time order. Sample searches the
 * keys by halves and so depends on that order: a clip filled by other means needs Finish before it
 * is sampled.
 */
#include "engine/animation/animation_clip.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace tarvolo {

namespace {

// On failure the keys read so far stay in `keys`; FromJson then drops the whole clip.
bool ReadKeys(const nlohmann::json& list, std::vector<Keyframe>& keys, std::string& error) {
  if (!list.is_array()) {
    error = "keys must be a list of [time, x, y, z]";
    return false;
  }
  for (const nlohmann::json& key : list) {
    if (!key.is_array() || key.size() != 4 ||
        !std::all_of(key.begin(), key.end(), [](const nlohmann::json& number) { return number.is_number(); })) {
      error = "a key must be [time, x, y, z]";
      return false;
    }
    keys.push_back({key[0].get<float>(), {key[1].get<float>(), key[2].get<float>(), key[3].get<float>()}});
  }
  return true;
}

bool ReadEvent(const nlohmann::json& data, AnimationEvent& event, std::string& error) {
  // A missing member reads as null, which fails the type test instead of throwing.
  if (!data.is_object() || !data.value("time", nlohmann::json()).is_number() ||
      !data.value("method", nlohmann::json()).is_string()) {
    error = "an event needs a \"time\" and a \"method\"";
    return false;
  }
  event.time = data["time"].get<float>();
  event.method = data["method"].get<std::string>();
  // The first of "int", "float" and "string" present wins; with none, the argument stays empty. A
  // wrong type throws, and FromJson catches it.
  if (data.contains("int")) event.argument = MethodArg(data["int"].get<int>());
  else if (data.contains("float")) event.argument = MethodArg(data["float"].get<float>());
  else if (data.contains("string")) event.argument = MethodArg(data["string"].get<std::string>());
  return true;
}

}  // namespace

Vector3 AnimationTrack::Sample(float time) const {
  if (keys.empty()) return {};
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // A finite time here lies strictly between the first and last keys, so `next` has a key before
  // it. Where two keys share a time, the later one becomes `before`, which makes the value jump
  // there.
  auto next = std::upper_bound(keys.begin(), keys.end(), time,
                               [](float at, const Keyframe& key) { return at < key.time; });
  const Keyframe& before = *(next - 1);
  float span = next->time - before.time;
  // With keys at 0.25 and 0.5, time 0.3 gives t = 0.05 / 0.25 = 0.2.
  float t = span > 0 ? (time - before.time) / span : 1;
  return Vector3::LerpUnclamped(before.value, next->value, t);
}

std::optional<AnimationClip> AnimationClip::FromJson(const nlohmann::json& data, std::string name, std::string& error) {
  try {
    if (!data.is_object()) {
      error = "a clip must be a JSON object";
      return std::nullopt;
    }
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = data.value("length", 0.0f);
    clip.loop = data.value("loop", false);
    static const std::pair<const char*, AnimatedProperty> kProperties[] = {
        {"position", AnimatedProperty::LocalPosition},
        {"rotation", AnimatedProperty::LocalRotation},
        {"scale", AnimatedProperty::LocalScale},
    };
    for (const nlohmann::json& track : data.value("tracks", nlohmann::json::array())) {
      std::string path = track.value("path", "");
      // One JSON track may hold several properties; each becomes its own AnimationTrack with the
      // same path.
      for (const auto& [key, property] : kProperties) {
        if (!track.contains(key)) continue;
        AnimationTrack read{path, property, {}};
        if (!ReadKeys(track[key], read.keys, error)) return std::nullopt;
        clip.tracks.push_back(std::move(read));
      }
    }
    for (const nlohmann::json& event : data.value("events", nlohmann::json::array())) {
      AnimationEvent read;
      if (!ReadEvent(event, read, error)) return std::nullopt;
      clip.events.push_back(std::move(read));
    }
    clip.Finish();
    return clip;
  } catch (const nlohmann::json::exception& failure) {
    error = failure.what();
    return std::nullopt;
  }
}

void AnimationClip::Finish() {
  auto byTime = [](const auto& a, const auto& b) { return a.time < b.time; };
  float lastKey = 0;
  for (AnimationTrack& track : tracks) {
    // A stable sort keeps keys of equal time in file order, which decides the two sides of a jump.
    std::stable_sort(track.keys.begin(), track.keys.end(), byTime);
    if (!track.keys.empty()) lastKey = std::max(lastKey, track.keys.back().time);
  }
  std::stable_sort(events.begin(), events.end(), byTime);
  if (!events.empty()) lastKey = std::max(lastKey, events.back().time);
  // Events count too: keys up to 0.5 and an event at 0.7 give 0.7. A positive length is kept, even
  // if shorter than the keys.
  if (length <= 0) length = lastKey;
}

}  // namespace tarvolo
