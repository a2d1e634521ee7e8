// Escape on a keyboard and Back on a phone: the topmost open panel closes, as its own close
// (or cancel, exit, later, skip) button would close it; on the home screen with no panel
// open the game quits.
#pragma once

namespace tarvolo {

class Engine;

enum class BackResult {
  Closed,   ///< a panel's leaving button was pressed
  Quit,     ///< the bare home screen: the game should end
  Nothing,  ///< in play, or a panel with no way out (its buttons are busy)
};

BackResult GoBack(Engine& engine);

}  // namespace tarvolo
