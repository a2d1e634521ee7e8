/*
 * Stores a material's named numbers and texture offsets, where setting a name again overwrites its
 * value.
 */
#include "engine/render/material.h"

namespace tarvolo {

void Material::SetFloat(std::string_view name, float value) {
  // The map's transparent comparison finds a string_view directly; a std::string key is built only
  // when the name is new.
  auto found = floats_.find(name);
  if (found != floats_.end()) found->second = value;
  else floats_.emplace(std::string(name), value);
}

float Material::GetFloat(std::string_view name, float fallback) const {
  auto found = floats_.find(name);
  return found != floats_.end() ? found->second : fallback;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  auto found = textureOffsets_.find(name);
  if (found != textureOffsets_.end()) found->second = offset;
  else textureOffsets_.emplace(std::string(name), offset);
}

Vector2 Material::GetTextureOffset(std::string_view name) const {
  auto found = textureOffsets_.find(name);
  return found != textureOffsets_.end() ? found->second : Vector2::zero();
}

}  // namespace tarvolo
