/*
 * Answers the UI hit filter from activeInHierarchy, so an inactive parent stops hits just as the
 * object's own switch does.
 */
#include "level/ignore_ui_raycast_when_inactive.h"

#include "engine/game_object.h"

namespace tarvolo {

const MethodTable& IgnoreUiRaycastWhenInactive::Methods() {
  static const MethodTable table;
  return table;
}

bool IgnoreUiRaycastWhenInactive::AcceptsUiHit() const { return gameObject().activeInHierarchy(); }

}  // namespace tarvolo
