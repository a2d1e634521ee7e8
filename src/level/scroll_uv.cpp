#include "level/scroll_uv.h"

#include "engine/engine.h"
#include "engine/render/mesh_look.h"

namespace tarvolo {

const MethodTable& ScrollUV::Methods() {
  static const MethodTable table;
  return table;
}

void ScrollUV::Awake() {
  if (!rend) rend = GetComponent<MeshLook>();
}

void ScrollUV::Update() {
  offset -= scrollSpeed * time().deltaTime;
  // A loop rather than one step, so a long frame cannot leave the offset below the range.
  while (offset <= -kWrap) offset += kWrap;
  if (MeshLook* look = rend.Get()) look->material.SetTextureOffset(Material::kMainTexture, Vector2(offset, 0));
}

}  // namespace tarvolo
