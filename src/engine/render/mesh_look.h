// The visible shape of an object: one primitive with a size, an offset and a material. Models
// are trees of objects, each with its own look. The renderer reads looks as data; game code
// only changes their fields (colour, material properties) or hides them (enabled flag, or the
// object's active state).
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/render/material.h"

namespace tarvolo {

/// Primitive shapes, all centred on the look's centre and sized by `MeshLook::size`:
///   Cube      a box of size.x by size.y by size.z
///   Sphere    an ellipsoid with those diameters
///   Capsule   upright (local y) with diameter size.x and total height size.y
///   Cylinder  upright, diameter size.x, height size.y
///   Cone      upright, base diameter size.x at the bottom, height size.y, tip up
///   Quad      a flat rectangle in the local x-y plane (size.x by size.y), facing -z
///   Plane     a flat rectangle in the local x-z plane (size.x by size.z), facing up
///   Fan       the aim fan: flat in the local x-z plane (size.x by size.z), its apex at the
///             centre; drawn from the material's "_Angle" (degrees the fan is turned about
///             local y), "_LineLength" (0 to 1, the part of the radius drawn) and
///             "_CropRadius" (0 to 1, the inner part left out)
enum class LookShape { Cube, Sphere, Capsule, Cylinder, Cone, Quad, Plane, Fan };

class MeshLook : public Component {
  TARVOLO_COMPONENT(MeshLook)

 public:
  MeshLook() = default;
  MeshLook(LookShape shape_, Vector3 size_, Color color) : shape(shape_), size(size_) { material.color = color; }

  bool wantsUpdates() const override { return false; }

  LookShape shape = LookShape::Cube;
  Vector3 size = Vector3::one();
  /// Offset of the shape's centre from the object's origin, in local units.
  Vector3 center;
  Material material;
};

}  // namespace tarvolo
