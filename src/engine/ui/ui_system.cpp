/*
 * Finds the graphic under a screen point and turns a press and release of mouse button 0 into a
 * button click. HitTest walks the graphics in draw order, and ButtonAt looks for a button from the
 * graphic it finds. AfterUpdate remembers the pressed button in a handle between frames.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace tarvolo {

bool UiSystem::TakesHits(const Graphic& graphic) {
  if (!graphic.raycastTarget) return false;
  for (const auto& component : graphic.gameObject().components()) {
    auto* filter = dynamic_cast<const UiHitFilter*>(component.get());
    // A filter whose destruction has been requested no longer has a say.
    if (filter && !component->destroyRequested() && !filter->AcceptsUiHit()) return false;
  }
  return true;
}

UiSystem& UiSystem::Of(Engine& engine) {
  if (UiSystem* existing = engine.GetSystem<UiSystem>()) return *existing;
  return engine.AddSystem<UiSystem>();
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder(const Engine& engine) {
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  // The stable sort keeps canvases of equal sortingOrder in the order the engine returned them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<Graphic*> graphics;
  for (const Canvas* canvas : canvases) {
    const std::vector<Graphic*> own = canvas->GraphicsInDrawOrder();
    graphics.insert(graphics.end(), own.begin(), own.end());
  }
  return graphics;
}

Graphic* UiSystem::HitTest(const Engine& engine, Vector2 screen) {
  Graphic* topmost = nullptr;
  for (Graphic* graphic : GraphicsInDrawOrder(engine)) {
    RectTransform* place = graphic->rectTransform();
    // Later graphics are drawn on top, so the last match wins.
    if (place && TakesHits(*graphic) && place->ContainsScreenPoint(screen)) topmost = graphic;
  }
  return topmost;
}

Button* UiSystem::ButtonAt(const Engine& engine, Vector2 screen) {
  Graphic* hit = HitTest(engine, screen);
  // Only the topmost hit counts: a graphic without a button above it hides a button underneath.
  return hit ? hit->gameObject().GetComponentInParent<Button>() : nullptr;
}

bool UiSystem::PointerOverUi(Engine& engine) { return HitTest(engine, engine.input().mousePosition()) != nullptr; }

const Button* UiSystem::pressedButton() const { return pressed_.Get(); }

void UiSystem::AfterUpdate(Engine& engine) {
  Input& input = engine.input();
  // The press is handled before the release, so a tap that starts and ends within one frame still
  // clicks.
  if (input.GetMouseButtonDown(0)) pressed_ = ButtonAt(engine, input.mousePosition());
  if (!input.GetMouseButtonUp(0)) return;
  Button* armed = pressed_.Get();
  // Disarmed before Click runs, and also when the release lands elsewhere, so one press gives at
  // most one click.
  pressed_.Reset();
  if (armed && armed == ButtonAt(engine, input.mousePosition())) armed->Click();
}

}  // namespace tarvolo
