// The services' own screens (the advert video, the leaderboard) are built in code on a
// canvas of their own, drawn over the scene's canvas and hit before it. The canvas is made
// like the scenes' (750 x 1334 reference, matching width and height halfway) and belongs to
// the active scene, so a scene load takes an open screen with it.
#pragma once

#include <functional>
#include <string>

#include "engine/math.h"

namespace tarvolo {

class Button;
class Engine;
class GameObject;
class Image;
class Text;
class Transform;

/// Over every scene canvas.
inline constexpr int kOverlaySortingOrder = 1000;

/// Where an element sits in its parent (see RectTransform).
struct Placement {
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};
  Vector2 anchoredPosition;
  Vector2 pivot{0.5f, 0.5f};

  /// Covering the parent.
  static Placement Stretch() { return {{0, 0}, {1, 1}, {0, 0}, {}}; }
  /// A fixed size at an offset from the parent's centre.
  static Placement Centered(Vector2 size, Vector2 offset = {}) { return {{0.5f, 0.5f}, {0.5f, 0.5f}, size, offset}; }
  /// A fixed size at an offset from the parent's top right corner (to the corner's inside).
  static Placement TopRight(Vector2 size, Vector2 offset) { return {{1, 1}, {1, 1}, size, offset, {1, 1}}; }
};

/// The game's accent (the advert's countdown ring, the local player's row).
inline constexpr Color kOverlayAccentColor{1.0f, 0.62f, 0.11f, 1};

/// A root object with an overlay canvas; destroy it to close the screen.
GameObject* CreateOverlayCanvas(Engine& engine, std::string name);
/// Under `root`: a dark backdrop over the whole screen, which takes the taps meant for the
/// game below, and a card of `cardSize` in its middle. Returns the card.
GameObject* AddBackdropAndCard(Engine& engine, Transform& root, float backdropAlpha, Vector2 cardSize);
/// An element with a placement under `parent`.
GameObject* AddElement(Engine& engine, std::string name, Transform& parent, const Placement& placement);
/// A plain (empty sprite) or rounded image on `element`.
Image* AddImage(GameObject& element, Color color, std::string sprite = "");
/// An element with a text that takes no hits.
Text* AddLabel(Engine& engine, std::string name, Transform& parent, const Placement& placement, std::string text,
               int fontSize, Color color = Color::white());
/// A round "X" button in the top right corner of `parent`.
Button* AddCloseButton(Engine& engine, Transform& parent, std::function<void()> onClick);

}  // namespace tarvolo
