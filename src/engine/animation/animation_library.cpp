/*
 * Turns resource paths into shared clips and controllers. A request first looks in the map for its
 * kind; on a miss LoadJson fetches and parses the text, the matching FromJson builds the object,
 * and the result is stored as a pointer to const. Reading a controller calls back into Clip, so
 * the clips it names by path land in the same cache. Failures are not stored, so asking again
 * reads and logs again.
 */
#include "engine/animation/animation_library.h"

#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "engine/text_resources.h"

namespace tarvolo {

namespace {

/// The JSON document at a resource path, or null (with the reason in the log).
nlohmann::json LoadJson(const Engine& engine, const std::string& path, const char* what) {
  std::optional<std::string> text = LoadTextResource(engine, path + ".json");
  if (!text) {
    spdlog::error("no animation {} at resource path '{}'", what, path);
    return nullptr;
  }
  // With exceptions switched off, bad JSON comes back as a discarded value, which is turned into
  // null below so that callers have one failure to test for.
  nlohmann::json data = nlohmann::json::parse(*text, nullptr, false);
  if (data.is_discarded()) spdlog::error("animation {} '{}' is not valid JSON", what, path);
  return data.is_discarded() ? nlohmann::json() : data;
}

}  // namespace

std::shared_ptr<const AnimationClip> AnimationLibrary::Clip(const std::string& path) {
  if (auto found = clips_.find(path); found != clips_.end()) return found->second;
  nlohmann::json data = LoadJson(engine_, path, "clip");
  if (data.is_null()) return nullptr;
  std::string error;
  std::optional<AnimationClip> clip = AnimationClip::FromJson(data, path, error);
  if (!clip) {
    spdlog::error("animation clip '{}': {}", path, error);
    return nullptr;
  }
  auto shared = std::make_shared<const AnimationClip>(std::move(*clip));
  clips_[path] = shared;
  return shared;
}

std::shared_ptr<const AnimatorController> AnimationLibrary::Controller(const std::string& path) {
  if (auto found = controllers_.find(path); found != controllers_.end()) return found->second;
  nlohmann::json data = LoadJson(engine_, path, "controller");
  if (data.is_null()) return nullptr;
  std::string error;
  std::optional<AnimatorController> controller = AnimatorController::FromJson(
      data, path, [this](const std::string& clipPath) { return Clip(clipPath); }, error);
  if (!controller) {
    spdlog::error("animation controller '{}': {}", path, error);
    return nullptr;
  }
  auto shared = std::make_shared<const AnimatorController>(std::move(*controller));
  controllers_[path] = shared;
  return shared;
}

void AnimationLibrary::AddClip(const std::string& path, AnimationClip clip) {
  // Finish has to run here, since the clip can no longer be changed once it is shared as const.
  clip.Finish();
  clips_[path] = std::make_shared<const AnimationClip>(std::move(clip));
}

void AnimationLibrary::AddController(const std::string& path, AnimatorController controller) {
  // Replaces an entry already at this path; whoever holds the old controller keeps it alive and
  // goes on using it.
  controllers_[path] = std::make_shared<const AnimatorController>(std::move(controller));
}

}  // namespace tarvolo
