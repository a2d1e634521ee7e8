/*
 * Turns a click into calls on other components. Each binding is resolved to a receiver at the
 * moment of its call, and the plain listener functions run after all the bindings.
 */
#include "engine/ui/button.h"

#include <spdlog/spdlog.h>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/ui_system.h"

namespace tarvolo {

const MethodTable& Button::Methods() {
  static const MethodTable table;
  return table;
}

namespace {
// Picks the first match in component order, passing over components already marked for
// destruction.
Component* FindReceiver(const GameObject& target, const ClickBinding& binding) {
  for (const auto& component : target.components()) {
    if (component->destroyRequested()) continue;
    bool typeMatches = binding.component.empty() || binding.component == component->typeName();
    if (typeMatches && component->methodTable().Find(binding.method)) return component.get();
  }
  return nullptr;
}
}  // namespace

bool Button::held() const {
  const UiSystem* ui = engine().GetSystem<UiSystem>();
  // Turning interactable off during a press ends the held look at once.
  return ui && ui->pressedButton() == this && interactable;
}

bool Button::Click() {
  if (!interactable || !isActiveAndEnabled()) return false;
  // Copies: a handler may change or destroy this button.
  std::vector<ClickBinding> bindings = onClick;
  // A listener added by a handler first runs on the next click.
  std::vector<std::function<void()>> listeners = listeners_;
  for (const ClickBinding& binding : bindings) {
    GameObject* target = binding.target.Get();
    Component* receiver = target ? FindReceiver(*target, binding) : nullptr;
    if (!receiver) {
      spdlog::error("button '{}': no {}{}method '{}' to call", gameObject().name(), binding.component,
                    binding.component.empty() ? "" : " with ", binding.method);
      // A binding without a receiver is logged and skipped; the others still run and the click
      // counts.
      continue;
    }
    receiver->CallMethod(binding.method, binding.args);
  }
  for (const auto& listener : listeners) listener();
  return true;
}

}  // namespace tarvolo
