// The character rig that the standard clips (assets/Animations/Clips) animate: part objects
// below a character's model object (the one with the Animator), whose origin is at the feet,
// facing +z, about 1.4 tall. Looks and colliders go on or below the parts.
//
//   <model>            origin at the feet
//     Body             (0, 0.5, 0)       hips; the torso rises from here (chest 0.6 above the feet)
//       Head           (0, 0.62, 0)      the head, about 1.1 above the feet
//       ArmL           (-0.29, 0.44, 0)  left shoulder; the arm hangs down from it
//       ArmR           (0.27, 0.44, 0)   right shoulder; its sleeve reaches out to the gun hand
//       GunHand        (0.6, 0.35, 0)    holds the gun, 0.6 right of the centre line
//     LegL             (-0.12, 0.5, 0)   left hip; the leg hangs down from it
//     LegR             (0.12, 0.5, 0)
//
// Guns point along GunHand's forward. The player's aim clip swings GunHand's local x angle
// between 275 and 365 degrees and back, 1.2 s each way at speed 1. The enemy's aim clip swings
// it from 80 (pointing down) to -40 (up) and back, 1.2 s each way: the enemy turns its gun
// about an axis upright in GunHand's frame to line it up with the player (a mount below
// GunHand turned (270, 0, 0) makes that axis its local z), and the swing brings the gun onto
// the player's chest. No clip animates ArmR or anything below GunHand.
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
