// What a look is painted with: a colour, an optional main texture and named properties that
// the renderer's shading reads ("_Angle", "_LineLength", "_CropRadius" of the aim fan; the
// "_MainTex" offset of a scrolling texture). Each look owns its material, so changing one
// look never changes another.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/math.h"

namespace tarvolo {

class Material {
 public:
  /// The main texture's property name, for its offset.
  static constexpr std::string_view kMainTexture = "_MainTex";

  Color color = Color::white();
  /// Resource path of the main texture ("Textures/Road"); empty for a plain colour. The
  /// renderer makes its textures from these names.
  std::string texture;
  Vector2 textureScale = Vector2::one();
  /// False for effects drawn at their own colour whatever the lights.
  bool lit = true;

  void SetFloat(std::string_view name, float value);
  /// The property's value, or `fallback` when it was never set.
  float GetFloat(std::string_view name, float fallback = 0) const;
  bool HasFloat(std::string_view name) const { return floats_.find(name) != floats_.end(); }
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  Vector2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }

  const std::map<std::string, float, std::less<>>& floats() const { return floats_; }
  const std::map<std::string, Vector2, std::less<>>& textureOffsets() const { return textureOffsets_; }

 private:
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, Vector2, std::less<>> textureOffsets_;
};

}  // namespace tarvolo
