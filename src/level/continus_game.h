// The continue offer after a death: a bar that empties in about 13.3 s, a cancel button that
// shows after about 1.3 s, and the game over when the bar is empty. The level controller
// shows the panel and turns the countdown on (SetActiveOn); the continue button stops it.
#pragma once

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"

namespace tarvolo {

class GameController;
class Image;

class ContinusGame : public Component {
  TARVOLO_COMPONENT(ContinusGame)

 public:
  /// Bar fill lost per second of game time.
  static constexpr float kEmptyPerSecond = 0.075f;
  /// The cancel button shows once the bar is below this.
  static constexpr float kCancelShownBelow = 0.9f;

  void Start() override;
  void Update() override;
  /// A full bar, the cancel button hidden, and the countdown running.
  void SetActiveOn();
  void ShowCancelButton();

  Handle<GameController> scriptGameController;
  Handle<GameObject> btnCancel;
  Handle<Image> BarVal;
  float timeOut = 1;
  bool isCancelActive = false;
};

}  // namespace tarvolo
