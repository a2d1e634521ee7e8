// What the duel's networked actors share: the arena they report to, the remote calls they send
// on their object's network view, and the way a mirror follows the pose its owner streams.
#pragma once

#include <string_view>
#include <vector>

#include "engine/math.h"
#include "engine/method_table.h"

namespace tarvolo {

class Component;
class DuelArena;
class Transform;

/// The arena the actor was handed, else the one of its engine's duel scene (or nullptr).
DuelArena* ArenaFor(const Component& actor, DuelArena* handed);

/// Sends `method` to the other device on the network view of the actor's object.
void SendToOthers(Component& actor, std::string_view method, std::vector<MethodArg> args = {});

/// One frame of a mirror's motion: towards `position` by at most `speed` × `dt` (`catchUpSpeed`
/// while `speed` is 0 or less), and its rotation blended towards `rotation` by `turnRate` × `dt`.
void FollowReceivedPose(Transform& body, Vector3 position, Quaternion rotation, float speed, float catchUpSpeed,
                        float turnRate, float dt);

}  // namespace tarvolo
