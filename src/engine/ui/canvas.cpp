/*
 * Works out the canvas scale and gathers the graphics to draw. Size and scale are computed from
 * the current screen on each call, so a resize needs no notification.
 */
#include "engine/ui/canvas.h"

#include <cmath>

#include "engine/engine.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_system.h"

namespace tarvolo {

const MethodTable& Canvas::Methods() {
  static const MethodTable table;
  return table;
}

const MethodTable& CanvasScaler::Methods() {
  static const MethodTable table;
  return table;
}

void Canvas::Awake() { UiSystem::Of(engine()); }

float Canvas::scaleFactor() const {
  CanvasScaler* scaler = GetComponent<CanvasScaler>();
  // A disabled scaler counts as none.
  if (!scaler || !scaler->enabled()) return 1.0f;
  return scaler->ScaleFactorFor(engine().screenSize());
}

Vector2 Canvas::size() const { return engine().screenSize() / scaleFactor(); }

namespace {
void CollectGraphics(const GameObject& object, std::vector<Graphic*>& found) {
  // Checking activeSelf is enough here: the walk starts on an object active in the hierarchy and
  // prunes each inactive branch. An object's own graphics precede its children's, so they lie
  // underneath.
  if (!object.activeSelf()) return;
  for (Graphic* graphic : object.GetComponents<Graphic>()) {
    if (graphic->enabled()) found.push_back(graphic);
  }
  for (const Transform* child : object.transform().children()) {
    // A canvas inside this one draws its own elements, in its own sorting order.
    if (!child->gameObject().GetComponent<Canvas>()) CollectGraphics(child->gameObject(), found);
  }
}
}  // namespace

std::vector<Graphic*> Canvas::GraphicsInDrawOrder() const {
  std::vector<Graphic*> found;
  if (gameObject().activeInHierarchy()) CollectGraphics(gameObject(), found);
  return found;
}

float CanvasScaler::ScaleFactorFor(Vector2 screenSize) const {
  // Sizes of zero or less have no usable logarithm.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenSize.x <= 0 || screenSize.y <= 0) return 1.0f;
  float widthScale = std::log2(screenSize.x / referenceResolution.x);
  float heightScale = std::log2(screenSize.y / referenceResolution.y);
  // Blending logarithms gives a geometric mean: ratios 2 and 8 at match 0.5 give 4, not 5.
  return std::exp2(Mathf::Lerp(widthScale, heightScale, matchWidthOrHeight));
}

}  // namespace tarvolo
