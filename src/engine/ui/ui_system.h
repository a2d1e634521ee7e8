// Turns pointer input into button clicks and answers whether the pointer is over the UI.
// The first canvas to awake adds it to its engine. Each frame, after the updates and
// routines, it looks at that frame's press and release: a press over a button arms it, a
// release over the same button clicks it. Game code that reacts to taps in its Update asks
// PointerOverUi() to ignore taps that land on the UI.
#pragma once

#include <vector>

#include "engine/engine.h"
#include "engine/object.h"

namespace tarvolo {

class Button;
class Graphic;

class UiSystem : public EngineSystem {
 public:
  /// The engine's UI system, added when it has none.
  static UiSystem& Of(Engine& engine);

  void AfterUpdate(Engine& engine) override;

  /// Every active graphic of every canvas, bottom first (canvases by sorting order).
  static std::vector<Graphic*> GraphicsInDrawOrder(const Engine& engine);
  /// Whether the graphic takes pointer hits (its raycastTarget, and no filter refuses them).
  static bool TakesHits(const Graphic& graphic);
  /// The topmost active graphic that takes hits at a screen point, or nullptr.
  static Graphic* HitTest(const Engine& engine, Vector2 screen);
  /// The button a hit at the screen point would press (on the hit graphic or above it).
  static Button* ButtonAt(const Engine& engine, Vector2 screen);
  /// Whether the pointer's current position is over a graphic that takes hits.
  static bool PointerOverUi(Engine& engine);
  /// The button pressed and not yet released, or nullptr.
  const Button* pressedButton() const;

 private:
  Handle<Button> pressed_;
};

}  // namespace tarvolo
