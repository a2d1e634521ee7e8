/*
 * Flattens the UI into a list of quads whose order is the paint order, later ones on top.
 * BuildUiDrawList sorts the root canvases, then hands each graphic with its local-to-screen map to
 * AddImage or AddText, which skip what would not show. Text quads point at their Text component,
 * so the list must be used before those components change or go away.
 */
#include "app/desktop/ui_draw_list.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace tarvolo {

namespace {

Color Tinted(Color color, Color tint) { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a}; }

// Not interactable is tested first, so such a button gets the dimmed tint even while it is held.
Color ColorOf(const Graphic& graphic) {
  const Button* button = graphic.GetComponent<Button>();
  if (!button) return graphic.color;
  if (!button->interactable) return Tinted(graphic.color, kNotInteractableTint);
  return button->held() ? Tinted(graphic.color, kHeldTint) : graphic.color;
}

// The result is min x, min y, max x, max y as shares of the whole. A bar 200 wide of which the
// left 50 shows gives x from 0 to 0.25. An extent of zero gives 0 instead of a division by zero.
glm::vec4 PartOf(const Rect& part, const Rect& whole) {
  auto share = [](float value, float low, float extent) { return extent != 0 ? (value - low) / extent : 0.0f; };
  return {share(part.min.x, whole.min.x, whole.width()), share(part.min.y, whole.min.y, whole.height()),
          share(part.max.x, whole.min.x, whole.width()), share(part.max.y, whole.min.y, whole.height())};
}

/// The centred square inside `rect` (an icon keeps its proportions).
Rect CentredSquare(const Rect& rect) {
  // A rect 200 wide and 100 high, starting at x 0, gives a square from x 50 to 150.
  const float side = std::min(rect.width(), rect.height());
  const Vector2 half(side / 2, side / 2);
  return {rect.center() - half, rect.center() + half};
}

void AddImage(const Image& image, const Affine2D& localToScreen, UiDrawList& list) {
  const Color color = ColorOf(image);
  if (color.a <= 0) return;
  const RectTransform* place = image.rectTransform();
  if (!place) return;
  Rect whole = place->rect();
  const SpritePaint paint = PaintOf(image.sprite);
  if (paint == SpritePaint::Icon && image.preserveAspect) whole = CentredSquare(whole);
  Rect visible = image.visibleRect();
  // An unfilled icon covers its whole square, so its uvRect comes out as 0 to 1.
  if (paint == SpritePaint::Icon && image.preserveAspect && image.type != ImageType::Filled) visible = whole;
  if (visible.width() <= 0 || visible.height() <= 0) return;
  if (image.type == ImageType::Filled && image.fillAmount() <= 0) return;

  // Added only after all the early returns, so a skipped image leaves no blank quad. The reference
  // holds because nothing else is appended while it is in use.
  UiQuad& quad = list.quads.emplace_back();
  quad.paint = paint;
  quad.corners = MapCorners(localToScreen, visible);
  quad.uvRect = PartOf(visible, whole);
  const float scale = PixelsPerUnit(localToScreen);
  // Measured on the whole rect, not the visible part, to match uvRect, which says where the
  // visible part lies in it.
  quad.sizePx = {whole.width() * scale, whole.height() * scale};
  quad.color = color;
  if (image.type == ImageType::Filled && image.fillMethod == FillMethod::Radial360) {
    quad.radial = {true, image.fillAmount(), image.fillOrigin, image.fillClockwise};
  }
  if (paint == SpritePaint::Icon) {
    if (std::optional<IconSource> source = IconSourceOf(image.sprite)) {
      quad.iconTemplate = std::move(source->templatePath);
      quad.iconView = source->view;
    }
  }
}

/// Shifted copies that draw a text's outline.
constexpr int kOutlineCopies = 8;

// Adds one quad for a plain text and nine for an outlined one. The corners stay unset, since the
// text pointer tells the renderer to place the glyphs itself.
void AddText(const Text& text, const Affine2D& localToScreen, UiDrawList& list) {
  const Color color = ColorOf(text);
  if (color.a <= 0 || text.text.empty() || text.fontSize <= 0) return;
  const RectTransform* place = text.rectTransform();
  if (!place) return;
  const auto addCopy = [&](Color tint, Vector2 shiftPx) {
    UiQuad& quad = list.quads.emplace_back();
    quad.color = tint;
    quad.text = &text;
    quad.localRect = place->rect();
    // The shift stands on the left, so it applies after the map: it is in screen pixels and does
    // not turn or scale with the text.
    quad.localToScreen = Affine2D::Translation(shiftPx) * localToScreen;
  };
  if (text.HasOutline()) {
    // The rim: the same glyphs in the outline's colour, shifted all around the text.
    Color rim = text.outlineColor;
    // The rim fades with its text: an outline alpha of 0.8 on a text at 0.5 gives 0.4.
    rim.a *= color.a;
    const float width = text.outlineWidth * PixelsPerUnit(localToScreen);
    for (int step = 0; step < kOutlineCopies; ++step) {
      // Steps of 45 degrees. At a width of 2 pixels, step 0 shifts by (2, 0) and step 2 by (0, 2).
      const float angle = 2 * Mathf::PI * static_cast<float>(step) / kOutlineCopies;
      addCopy(rim, Vector2(std::cos(angle), std::sin(angle)) * width);
    }
  }
  // The text itself comes last, so it lies over its rim.
  addCopy(color, Vector2());
}

// The search starts at the parent, so that a canvas does not find itself.
bool IsRootCanvas(const Canvas& canvas) {
  const Transform* parent = canvas.transform().parent();
  return !parent || !parent->gameObject().GetComponentInParent<Canvas>();
}

}  // namespace

// A rotation leaves the result as it is: a quarter turn at scale 2 has a = 0 and b = 2, which
// gives 2.
float PixelsPerUnit(const Affine2D& localToScreen) { return std::hypot(localToScreen.a, localToScreen.b); }

void BuildUiDrawList(const Engine& engine, UiDrawList& list) {
  list.Clear();
  std::vector<Canvas*> canvases = engine.FindObjectsOfType<Canvas>();
  std::erase_if(canvases, [](const Canvas* canvas) { return !IsRootCanvas(*canvas); });
  // Stable, so canvases of equal order keep the order in which the engine lists them.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  for (const Canvas* canvas : canvases) {
    const float pixels = canvas->scaleFactor();
    // A pure scale with no offset: the canvas origin is the bottom left corner of the screen.
    const Affine2D canvasToScreen{pixels, 0, 0, pixels, 0, 0};
    for (const Graphic* graphic : canvas->GraphicsInDrawOrder()) {
      const RectTransform* place = graphic->rectTransform();
      if (!place) continue;
      const Affine2D localToScreen = canvasToScreen * place->localToCanvas();
      if (const auto* image = dynamic_cast<const Image*>(graphic)) AddImage(*image, localToScreen, list);
      else if (const auto* text = dynamic_cast<const Text*>(graphic)) AddText(*text, localToScreen, list);
    }
  }
}

}  // namespace tarvolo
