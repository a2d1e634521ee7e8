// Showing, hiding and writing the level's UI parts through their handles: a part that is
// not there (a layout without it, an object already gone) is left alone.
#pragma once

#include <string>
#include <type_traits>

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

}  // namespace tarvolo
