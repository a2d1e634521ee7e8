/*
 * Runs the countdown on one value, timeOut, which falls from 1 to 0 with game time and is also the
 * bar's fill. SetActiveOn refills it and enables the component; Update drains it and ends the
 * offer.
 */
#include "level/continus_game.h"

#include "engine/engine.h"
#include "engine/ui/image.h"
#include "level/game_controller.h"

namespace tarvolo {

const MethodTable& ContinusGame::Methods() {
  static const MethodTable table =
      MethodTable().Add("SetActiveOn", &ContinusGame::SetActiveOn).Add("ShowCancelButton", &ContinusGame::ShowCancelButton);
  return table;
}

void ContinusGame::Start() { isCancelActive = false; }

void ContinusGame::Update() {
  if (Image* bar = BarVal.Get()) bar->SetFillAmount(timeOut);
  timeOut -= kEmptyPerSecond * time().deltaTime;
  // The flag lets this call through once per countdown.
  if (!isCancelActive && timeOut < kCancelShownBelow) ShowCancelButton();
  if (timeOut > 0) return;
  // Disabled as well as hidden, so showing the panel again does not resume the countdown until
  // SetActiveOn runs.
  SetEnabled(false);
  gameObject().SetActive(false);
  if (GameController* level = scriptGameController.Get()) level->ShowGameOver();
}

void ContinusGame::SetActiveOn() {
  if (Image* bar = BarVal.Get()) bar->SetFillAmount(1);
  timeOut = 1;
  isCancelActive = false;
  if (GameObject* cancel = btnCancel.Get()) cancel->SetActive(false);
  SetEnabled(true);
}

void ContinusGame::ShowCancelButton() {
  isCancelActive = true;
  if (GameObject* cancel = btnCancel.Get()) cancel->SetActive(true);
}

}  // namespace tarvolo
