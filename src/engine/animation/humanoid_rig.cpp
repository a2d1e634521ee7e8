/*
 * Holds the rig's part table and builds the parts a model lacks, relying on the table listing
 * parents before children.
 */
#include "engine/animation/humanoid_rig.h"

#include <array>
#include <string>

#include "engine/engine.h"

namespace tarvolo {

std::span<const RigPart> HumanoidRigParts() {
  static const std::array<RigPart, 7> parts = {{
      {"Body", {0, 0.5f, 0}},
      {"Body/Head", {0, 0.62f, 0}},
      {"Body/ArmL", {-0.29f, 0.44f, 0}},
      {"Body/ArmR", {0.27f, 0.44f, 0}},
      {"Body/GunHand", {0.6f, 0.35f, 0}},
      {"LegL", {-0.12f, 0.5f, 0}},
      {"LegR", {0.12f, 0.5f, 0}},
  }};
  return parts;
}

void BuildHumanoidRig(Engine& engine, Transform& model) {
  for (const RigPart& part : HumanoidRigParts()) {
    std::string path = part.path;
    // A part that exists is left as it is, including its position.
    if (model.Find(path)) continue;
    // "Body/Head" splits into parent "Body" and name "Head"; "LegL" has no slash and goes directly
    // under the model.
    std::size_t slash = path.rfind('/');
    Transform* parent = slash == std::string::npos ? &model : model.Find(path.substr(0, slash));
    GameObject* created = engine.CreateObject(path.substr(slash == std::string::npos ? 0 : slash + 1), parent);
    created->transform().SetLocalPosition(part.localPosition);
  }
}

}  // namespace tarvolo
