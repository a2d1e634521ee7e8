/*
 * Small helpers for networked actors: finding the arena, calling the other device and moving a
 * mirror.
 */
#include "duel/duel_actor_support.h"

#include "duel/duel_arena.h"
#include "duel/network_service.h"
#include "engine/component.h"
#include "engine/engine.h"

namespace tarvolo {

DuelArena* ArenaFor(const Component& actor, DuelArena* handed) {
  return handed ? handed : DuelArena::Of(actor.engine());
}

void SendToOthers(Component& actor, std::string_view method, std::vector<MethodArg> args) {
  // Without a network view on the object the call is silently dropped.
  if (auto* view = actor.gameObject().GetComponent<NetworkView>()) view->RPC(method, CallTarget::Others, std::move(args));
}

void FollowReceivedPose(Transform& body, Vector3 position, Quaternion rotation, float speed, float catchUpSpeed,
                        float turnRate, float dt) {
  if (body.position() != position) {
    // At speed 6 and dt 0.5 the body moves at most 3 units, and MoveTowards does not overshoot the
    // target.
    body.SetPosition(Vector3::MoveTowards(body.position(), position, (speed > 0 ? speed : catchUpSpeed) * dt));
  }
  body.SetRotation(Quaternion::Lerp(body.rotation(), rotation, turnRate * dt));
}

}  // namespace tarvolo
