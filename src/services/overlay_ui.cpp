/*
 * Helpers that build overlay screens from code. CreateOverlayCanvas makes the root,
 * AddBackdropAndCard puts the dimmed background and the panel on it, and the other helpers hang
 * images, labels and a close button below a given parent. AddElement is the common base: it
 * creates the child object and copies the placement into its RectTransform. The helpers return
 * what they made, so callers can adjust it afterwards.
 */
#include "services/overlay_ui.h"

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace tarvolo {

namespace {

constexpr float kMatchWidthOrHeight = 0.5f;
constexpr Vector2 kCloseButtonSize{84, 84};
constexpr Vector2 kCloseButtonInset{-24, -24};
constexpr Color kCloseButtonColor{0.16f, 0.17f, 0.22f, 0.9f};
constexpr Color kBackdropColor{0.02f, 0.02f, 0.04f, 1};
constexpr Color kCardColor{0.10f, 0.13f, 0.22f, 1};

}  // namespace

GameObject* CreateOverlayCanvas(Engine& engine, std::string name) {
  GameObject* root = engine.CreateObject(std::move(name));
  // The shared sorting order gives every overlay made here the same layer, set apart from the
  // order of creation.
  root->AddComponent<Canvas>()->sortingOrder = kOverlaySortingOrder;
  root->AddComponent<CanvasScaler>()->matchWidthOrHeight = kMatchWidthOrHeight;
  root->AddComponent<RectTransform>();
  return root;
}

GameObject* AddBackdropAndCard(Engine& engine, Transform& root, float backdropAlpha, Vector2 cardSize) {
  Color backdropColor = kBackdropColor;
  // Only the alpha is the caller's choice, so screens can dim the scene by different amounts in
  // one colour.
  backdropColor.a = backdropAlpha;
  // The backdrop is created before the card, and both are children of the root, so the card is the
  // later sibling.
  AddImage(*AddElement(engine, "Backdrop", root, Placement::Stretch()), backdropColor);
  GameObject* card = AddElement(engine, "Card", root, Placement::Centered(cardSize));
  // The card is only a picture and takes no clicks itself; buttons placed on it have images of
  // their own.
  AddImage(*card, kCardColor, "UI/Card")->raycastTarget = false;
  return card;
}

GameObject* AddElement(Engine& engine, std::string name, Transform& parent, const Placement& placement) {
  GameObject* element = engine.CreateObject(std::move(name), &parent);
  auto* rect = element->AddComponent<RectTransform>();
  rect->anchorMin = placement.anchorMin;
  rect->anchorMax = placement.anchorMax;
  rect->pivot = placement.pivot;
  // The size is relative to the anchors: with both anchors at one point it is the full size, with
  // stretched anchors it is added to the span between them.
  rect->sizeDelta = placement.sizeDelta;
  rect->anchoredPosition = placement.anchoredPosition;
  return element;
}

Image* AddImage(GameObject& element, Color color, std::string sprite) {
  auto* image = element.AddComponent<Image>();
  image->color = color;
  image->sprite = std::move(sprite);
  return image;
}

Text* AddLabel(Engine& engine, std::string name, Transform& parent, const Placement& placement, std::string text,
               int fontSize, Color color) {
  auto* label = AddElement(engine, std::move(name), parent, placement)->AddComponent<Text>();
  label->text = std::move(text);
  label->fontSize = fontSize;
  label->color = color;
  // Text stays out of click tests, so the "X" lying over the whole close button does not catch the
  // click meant for the button.
  label->raycastTarget = false;
  return label;
}

Button* AddCloseButton(Engine& engine, Transform& parent, std::function<void()> onClick) {
  GameObject* element = AddElement(engine, "btnClose", parent, Placement::TopRight(kCloseButtonSize, kCloseButtonInset));
  AddImage(*element, kCloseButtonColor, "UI/CloseCircle");
  AddLabel(engine, "txtClose", element->transform(), Placement::Stretch(), "X", 40)->bold = true;
  auto* button = element->AddComponent<Button>();
  // The callback lives on with the button, so whatever it captures must still be valid, or be
  // checked, when the click comes.
  button->AddListener(std::move(onClick));
  return button;
}

}  // namespace tarvolo
