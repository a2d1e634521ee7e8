// A drawn UI element (Text, Image): a colour and whether it takes pointer hits. Its place is
// the RectTransform on the same object.
#pragma once

#include "engine/component.h"
#include "engine/math.h"

namespace tarvolo {

class RectTransform;

class Graphic : public Component {
 public:
  bool wantsUpdates() const override { return false; }

  Color color = Color::white();
  /// False: the element is drawn but pointer hits pass through it.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
};

/// A component that can refuse pointer hits on its object's graphic, whatever its
/// raycastTarget says. The hit test asks every such component on the hit object.
class UiHitFilter {
 public:
  virtual ~UiHitFilter() = default;
  virtual bool AcceptsUiHit() const = 0;
};

}  // namespace tarvolo
