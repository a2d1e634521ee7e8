/*
 * Builds the pause overlay on first use and afterwards only switches it on and off. Show asks the
 * handle for the root object and calls Build when there is none; Hide and shown do nothing and
 * report false in that case.
 */
#include "app/desktop/paused_notice.h"

#include <limits>

#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// Black at 150 of 255, roughly 59% opaque, so the still frame shows through.
constexpr Color kDim = Color::FromBytes(0, 0, 0, 150);

// Anchors on the parent's opposite corners with no added size make the object cover its parent.
void Fill(GameObject& object) {
  auto* place = object.AddComponent<RectTransform>();
  place->anchorMin = {0, 0};
  place->anchorMax = {1, 1};
  place->sizeDelta = {0, 0};
}

GameObject* Build(Engine& engine) {
  GameObject* root = engine.CreateObject("PausedNotice");
  root->AddComponent<Canvas>()->sortingOrder = std::numeric_limits<int>::max();
  root->AddComponent<CanvasScaler>();  // the game's 750 x 1334 reference, matching its width
  root->AddComponent<RectTransform>();

  GameObject* dim = engine.CreateObject("Dim", &root->transform());
  Fill(*dim);
  Image* shade = dim->AddComponent<Image>();
  shade->color = kDim;
  // The shade covers the whole screen, so it is kept from being a target for pointer raycasts, as
  // is the label below.
  shade->raycastTarget = false;

  GameObject* label = engine.CreateObject("Label", &root->transform());
  auto* place = label->AddComponent<RectTransform>();
  place->sizeDelta = {700, 200};
  Text* text = label->AddComponent<Text>();
  const std::string* term = GameMaster::FindTerm("PAUSED");
  // Without a term the plain word is shown. The lookup happens only in Build, so a notice that
  // already exists keeps its wording.
  text->text = term ? *term : "PAUSED";
  text->fontSize = 110;
  text->bold = true;
  text->raycastTarget = false;
  return root;
}

}  // namespace

void PausedNotice::Show(Engine& engine) {
  GameObject* root = root_.Get();
  if (!root) root_ = Handle<GameObject>(root = Build(engine));
  root->SetActive(true);
}

void PausedNotice::Hide() {
  if (GameObject* root = root_.Get()) root->SetActive(false);
}

bool PausedNotice::shown() const {
  const GameObject* root = root_.Get();
  return root && root->activeInHierarchy();
}

}  // namespace tarvolo
