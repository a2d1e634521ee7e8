// The character rig that the standard clips (assets/Animations/Clips) animate: empty part
// objects below a character's model object, whose origin is at the feet, facing +z, about 1.4
// tall. Looks and colliders go on or below the parts.
//
//   <model>            origin at the feet
//     Body             (0, 0.5, 0)       hips; the torso rises from here (chest 0.6 above the feet)
//       Head           (0, 0.65, 0)      centre of the head, 1.15 above the feet
//       ArmL           (-0.3, 0.45, 0)   left shoulder; the arm hangs down from it
//       ArmR           (0.6, 0.35, 0)    the gun arm's pivot, 0.6 right of the centre line
//         GunHand      (0, 0, 0)         holds the gun
//     LegL             (-0.15, 0.5, 0)   left hip; the leg hangs down from it
//     LegR             (0.15, 0.5, 0)
//
// Guns. The player's aim clip swings GunHand's local x angle between 275 and 365 degrees and
// back, 1.2 s each way at speed 1; the player's gun sits in GunHand with its barrel along
// GunHand's forward. The enemy's aim clip raises ArmR about its local x from hanging (0) to
// 120 degrees up and back; the enemy turns GunHand about its local z (upright while the arm
// points ahead) to line the gun up with the player, so the enemy's gun sits in GunHand with
// local rotation (90, 0, 0): its barrel then hangs down with the arm and comes up with it.
// No enemy clip animates GunHand, so that turn stays.
#pragma once

#include <span>

#include "engine/math.h"

namespace tarvolo {

class Engine;
class Transform;

struct RigPart {
  const char* path;  ///< below the model object
  Vector3 localPosition;
};

/// The parts in parent-before-child order.
std::span<const RigPart> HumanoidRigParts();

/// Creates the rig's part objects under `model` (those it lacks), in their rest poses.
void BuildHumanoidRig(Engine& engine, Transform& model);

}  // namespace tarvolo
