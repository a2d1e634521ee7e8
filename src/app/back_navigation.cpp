/*
 * Answers one Back press from a single list of graphics in draw order. GoBack clicks the last
 * usable leaving button in that list, the one drawn on top, and goes no further. Only when there
 * is none does it check the home panel, and it answers Quit if nothing that takes taps is drawn
 * after it.
 */
#include "app/back_navigation.h"

#include <array>
#include <string_view>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/transform.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"
#include "home/home_controller.h"

namespace tarvolo {

namespace {

/// The buttons that leave a panel, by the names the layouts give them.
bool LeavesAPanel(std::string_view name) {
  constexpr std::array<std::string_view, 5> kLeaving = {"btnClose", "btnCancel", "btnExit", "btnLater", "btnSkip"};
  for (std::string_view start : kLeaving) {
    // Only the start has to match, so a name such as "btnCloseShop" counts as well.
    if (name.starts_with(start)) return true;
  }
  return false;
}

bool Under(const GameObject& object, const GameObject& root) {
  for (const Transform* at = &object.transform(); at; at = at->parent()) {
    if (&at->gameObject() == &root) return true;
  }
  return false;
}

/// The home screen with nothing over its panel that takes taps.
bool OnBareHomeScreen(const Engine& engine, const std::vector<Graphic*>& graphics) {
  const HomeController* home = engine.FindObjectOfType<HomeController>();
  const GameObject* panel = home ? home->PanelMain.Get() : nullptr;
  if (!panel || !panel->activeInHierarchy()) return false;
  bool pastHome = false;
  for (const Graphic* graphic : graphics) {
    // What is drawn before the panel's first graphic lies beneath it and cannot cover it, so it is
    // passed over. A panel without a graphic in the list never sets pastHome, and the answer is
    // false.
    if (Under(graphic->gameObject(), *panel)) pastHome = true;
    else if (pastHome && UiSystem::TakesHits(*graphic)) return false;
  }
  return pastHome;
}

}  // namespace

BackResult GoBack(Engine& engine) {
  const std::vector<Graphic*> graphics = UiSystem::GraphicsInDrawOrder(engine);
  Button* topmost = nullptr;
  for (const Graphic* graphic : graphics) {
    Button* button = graphic->GetComponent<Button>();
    if (button && button->enabled() && button->interactable && LeavesAPanel(graphic->gameObject().name())) {
      // No early exit: a later match is drawn over this one and must replace it.
      topmost = button;
    }
  }
  if (topmost) {
    topmost->Click();
    return BackResult::Closed;
  }
  return OnBareHomeScreen(engine, graphics) ? BackResult::Quit : BackResult::Nothing;
}

}  // namespace tarvolo
