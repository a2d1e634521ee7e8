/*
 * StartMove arms the coin with its path and value, and Update then moves it one step per frame
 * until it arrives, pays out and destroys itself. Before StartMove, or without a RectTransform,
 * Update does nothing.
 */
#include "level/move_coin.h"

#include "engine/engine.h"
#include "engine/ui/rect_transform.h"
#include "level/game_controller.h"

namespace tarvolo {

const MethodTable& MoveCoin::Methods() {
  static const MethodTable table;
  return table;
}

void MoveCoin::Awake() {
  if (!rect) rect = GetComponent<RectTransform>();
}

void MoveCoin::StartMove(Vector2 startVelocity, Vector2 start, Vector2 end, float steerSeconds, int coinValue) {
  velocity = startVelocity;
  startPos = start;
  endPos = end;
  timeToMove = steerSeconds;
  coin = coinValue;
  timeMove = 0;
  moveAhead = false;
  speed = random().Range(kSlowestStart, kFastestStart);
  if (RectTransform* place = rect.Get()) place->SetCanvasPosition(start);
  started_ = true;
}

void MoveCoin::Update() {
  RectTransform* place = rect.Get();
  if (!started_ || !place) return;
  const float dt = time().deltaTime;
  const Vector2 position = place->canvasPosition();
  const Vector2 toEnd = endPos - position;
  // The blend starts at 0, pure start velocity, and reaches full steering after timeToMove
  // seconds, which must not be 0. moveAhead latches, so the coin never returns to blending.
  if (!moveAhead && toEnd.magnitude() > kStraightWithin) {
    velocity = Vector2::Lerp(velocity, toEnd.normalized() * speed, timeMove / timeToMove);
  } else {
    moveAhead = true;
    velocity = toEnd.normalized() * speed;
  }
  const Vector2 moved = position + velocity * dt;
  place->SetCanvasPosition(moved);
  timeMove += dt;
  speed += kAcceleration * dt;
  // Only height is compared, so the end point must lie above the start.
  if (moved.y > endPos.y) {
    started_ = false;
    GameController::IncreaseUserCoinEff(coin);
    engine().Destroy(&gameObject());
  }
}

}  // namespace tarvolo
