// Showing, hiding, writing and calling the UI parts of the level and the home screen through
// their handles: a part that is not there (a layout without it, an object already gone) is
// left alone.
#pragma once

#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/component.h"
#include "engine/game_object.h"
#include "engine/object.h"
#include "engine/ui/text.h"

namespace tarvolo {

/// Shows or hides the object, or the object of the component, a handle names.
template <class T>
void SetShown(const Handle<T>& part, bool shown) {
  T* target = part.Get();
  if (!target) return;
  if constexpr (std::is_same_v<T, GameObject>) target->SetActive(shown);
  else target->gameObject().SetActive(shown);
}

inline void SetText(const Handle<Text>& text, std::string value) {
  if (Text* target = text.Get()) target->text = std::move(value);
}

/// Calls a named operation on the first component of the panel that has it; false when the
/// panel or the operation is not there.
inline bool CallOnPanel(const Handle<GameObject>& panel, std::string_view method, std::vector<MethodArg> args = {}) {
  GameObject* object = panel.Get();
  if (!object) return false;
  for (const auto& component : object->components()) {
    if (component->CallMethod(method, args)) return true;
  }
  return false;
}

}  // namespace tarvolo
