// One flying coin of a coin credit, on the UI: it starts with a velocity of its own, steers
// ever harder toward its end point (the coin counter) and, once within 100 UI units, flies
// straight at it. When it passes the end point's height it adds its value to the counter
// and is gone.
#pragma once

#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"

namespace tarvolo {

class RectTransform;

class MoveCoin : public Component {
  TARVOLO_COMPONENT(MoveCoin)

 public:
  static constexpr float kStraightWithin = 100;
  static constexpr float kAcceleration = 300;
  static constexpr float kSlowestStart = 200;
  static constexpr float kFastestStart = 800;

  /// Seconds since the start.
  float timeMove = 0;
  Vector2 startPos;
  Vector2 endPos;
  Handle<RectTransform> rect;
  /// UI units per second.
  float speed = kSlowestStart;
  /// Coins credited to the counter on arrival.
  int coin = 1;
  Vector2 velocity;
  /// True once it flies straight at its end point.
  bool moveAhead = false;
  /// Seconds over which the start velocity gives way to the steering.
  float timeToMove = 1;

  void Awake() override;
  void Update() override;

  /// Places the coin at `start` (UI units from the canvas's lower left) and sends it off.
  void StartMove(Vector2 startVelocity, Vector2 start, Vector2 end, float steerSeconds, int coinValue);

 private:
  bool started_ = false;
};

}  // namespace tarvolo
