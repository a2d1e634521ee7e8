/*
 * Checks the UI from layout to clicks: where anchored elements land in pixels, which Image a point
 * hits, and when a press and release count as a click. The layout and hit tests build small
 * canvases in code through AddElement and ask UiSystem::HitTest directly. The click tests load a
 * menu template instead, so a tap runs through the input queue, the hit test, the Button and a
 * method bound by name on Counter. Counter's total and its record of presses are the only evidence
 * those tests read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/builtin_components.h"
#include "engine/engine.h"
#include "engine/template/template_library.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace tarvolo {
namespace {

constexpr float kFrame = 1.0f / 60;

// The Image gives the element something for the hit test to return, and the tests identify
// elements by that Image's pointer. The returned pointer is not the caller's to delete, since the
// component belongs to the created object.
RectTransform* AddElement(Engine& engine, const char* name, Transform* parent, Vector2 anchorMin, Vector2 anchorMax,
                          Vector2 pivot, Vector2 sizeDelta, Vector2 anchoredPosition) {
  GameObject* object = engine.CreateObject(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->anchorMin = anchorMin;
  rect->anchorMax = anchorMax;
  rect->pivot = pivot;
  rect->sizeDelta = sizeDelta;
  rect->anchoredPosition = anchoredPosition;
  object->AddComponent<Image>();
  return rect;
}

// A hundredth of a unit absorbs the float error of multiplying and dividing by scales such as
// 450/750.
void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f);
  EXPECT_NEAR(actual.y, expected.y, 1e-2f);
}

// pixelsPerUnit is the expected scale written by hand, so the test compares the scaler with an
// independent number, not with its own output.
struct ScreenCase {
  Vector2 screen;
  float match;
  float pixelsPerUnit;
};

class UiLayoutAtScreen : public ::testing::TestWithParam<ScreenCase> {};

// A panel in the top right corner with a bar stretched inside it, 10 units from its edges.
TEST_P(UiLayoutAtScreen, PlacesFillsAndHitsInScreenPixels) {
  const ScreenCase& screen = GetParam();
  Engine engine;
  engine.SetScreenSize(screen.screen);
  GameObject* canvasObject = engine.CreateObject("MainCanvas");
  Canvas* canvas = canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = screen.match;
  RectTransform* panel = AddElement(engine, "Panel", &canvasObject->transform(), {1, 1}, {1, 1}, {1, 1}, {200, 100},
                                    {-20, -30});
  RectTransform* bar = AddElement(engine, "Bar", &panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {-20, -20}, {0, 0});
  auto* fill = bar->GetComponent<Image>();
  fill->type = ImageType::Filled;
  fill->fillOrigin = 1;  // empties towards the right
  fill->SetFillAmount(0.25f);

  const float scale = screen.pixelsPerUnit;
  EXPECT_NEAR(canvas->scaleFactor(), scale, 1e-4f);
  // Layout works in canvas units, so the pixel size is divided by the scale: 450x1000 at 0.6 is
  // 750 by about 1667 units.
  Vector2 canvasSize = screen.screen / scale;
  Rect panelPixels = panel->screenRect();
  ExpectNear(panelPixels.max, (canvasSize - Vector2(20, 30)) * scale);
  ExpectNear(panelPixels.min, (canvasSize - Vector2(220, 130)) * scale);

  // The visible quarter of the 180-unit bar ends 10 units inside the panel's right edge.
  Rect visible = fill->visibleRect();
  // visibleRect is in the bar's own space. The transform takes it to canvas units, and the scale
  // then takes it to pixels.
  Affine2D toCanvas = bar->localToCanvas();
  ExpectNear(toCanvas.Apply(visible.max) * scale, panelPixels.max - Vector2(10, 10) * scale);
  ExpectNear(toCanvas.Apply(visible.min) * scale, panelPixels.max - Vector2(10 + 45, 90) * scale);
  // An amount above 1 is held at 1, so the bar is full for the hit tests below.
  fill->SetFillAmount(1.5f);
  EXPECT_EQ(fill->fillAmount(), 1.0f);

  // Five units in from the panel's right edge lies inside the panel but outside the bar, which
  // stops ten units in.
  Vector2 inMargin = panelPixels.max - Vector2(5, 50) * scale;
  EXPECT_EQ(UiSystem::HitTest(engine, panelPixels.center()), fill);  // the child is drawn on top
  EXPECT_EQ(UiSystem::HitTest(engine, inMargin), panel->GetComponent<Image>());
  EXPECT_EQ(UiSystem::HitTest(engine, panelPixels.min - Vector2(1, 1)), nullptr);
}

// The blended case has a width ratio of 900/750 = 1.2 and a height ratio of 1334/1334 = 1.
// Matching half way gives their geometric mean, sqrt(1.2) = 1.0954451, not the average 1.1.
INSTANTIATE_TEST_SUITE_P(Scaler, UiLayoutAtScreen,
                         ::testing::Values(ScreenCase{{450, 1000}, 0, 450.0f / 750},     // tall: match width
                                           ScreenCase{{1000, 1000}, 1, 1000.0f / 1334},  // wide: match height
                                           ScreenCase{{900, 1334}, 0.5f, 1.0954451f}));  // blended

// Sits beside the Image on the same object and lets the test switch that element's acceptance of
// hits on and off.
class HitFilterStub : public Component, public UiHitFilter {
  TARVOLO_COMPONENT(HitFilterStub)
 public:
  bool AcceptsUiHit() const override { return accepts; }
  bool accepts = true;
};

// The table is empty because nothing binds to this component by name.
const MethodTable& HitFilterStub::Methods() {
  static const MethodTable table;
  return table;
}

TEST(UiHitTest, TakesTheTopmostActiveElementThatAcceptsHits) {
  Engine engine;
  GameObject* canvasObject = engine.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  Transform* root = &canvasObject->transform();
  RectTransform* back = AddElement(engine, "Back", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  // 200 by 20 about its centre, so turning it by 90 degrees changes which nearby points it covers.
  RectTransform* front = AddElement(engine, "Front", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {200, 20}, {0, 0});
  auto* filter = front->gameObject().AddComponent<HitFilterStub>();
  Vector2 center = engine.screenSize() * 0.5f;
  Image* backImage = back->GetComponent<Image>();
  Image* frontImage = front->GetComponent<Image>();

  EXPECT_EQ(UiSystem::HitTest(engine, center), frontImage);
  front->transform().SetLocalEulerAngles({0, 0, 90});  // stands the thin bar upright, turning counter-clockwise
  // Corner 0 starts at (-100, -10) from the centre. A quarter turn counter-clockwise maps (x, y)
  // to (-y, x), which gives (10, -100).
  ExpectNear(front->canvasCorners()[0], center + Vector2(10, -100));
  // Eighty units up is inside the upright bar, which reaches 100, but would miss the flat one,
  // which reaches 10. Eighty to the side is the reverse.
  EXPECT_EQ(UiSystem::HitTest(engine, center + Vector2(0, 80)), frontImage);
  EXPECT_EQ(UiSystem::HitTest(engine, center + Vector2(80, 0)), backImage);

  // Each reason for skipping the front element is undone before the next is tried, so every check
  // depends on one cause alone.
  filter->accepts = false;
  EXPECT_EQ(UiSystem::HitTest(engine, center), backImage);
  filter->accepts = true;
  frontImage->raycastTarget = false;
  EXPECT_EQ(UiSystem::HitTest(engine, center), backImage);
  frontImage->raycastTarget = true;
  front->gameObject().SetActive(false);
  EXPECT_EQ(UiSystem::HitTest(engine, center), backImage);
  // The order changes while the front element is inactive. Once it is active again, only sibling
  // order can explain the back one winning.
  back->transform().SetAsLastSibling();
  front->gameObject().SetActive(true);
  EXPECT_EQ(UiSystem::HitTest(engine, center), backImage);  // now drawn over the other
}

class Counter : public Component {
  TARVOLO_COMPONENT(Counter)
 public:
  void OnClickAdd(int amount) { total += amount; }
  void Update() override {
    // Adds one entry per frame in which a press begins, so the vector's length also tells how many
    // presses were seen.
    if (engine().input().GetMouseButtonDown(0)) pressOverUi.push_back(UiSystem::PointerOverUi(engine()));
  }
  int total = 0;
  std::vector<bool> pressOverUi;
};

// The name in the table is what lets a button in a template call the method.
const MethodTable& Counter::Methods() {
  static const MethodTable table = MethodTable().Add("OnClickAdd", &Counter::OnClickAdd);
  return table;
}

// From the build's own record of the source folder: __FILE__ may be relative to the build
// folder (a compiler cache rewrites paths), and the tests run from elsewhere.
std::string FixtureRoot() { return TARVOLO_TEST_SOURCE_DIR "/engine/fixtures"; }

class UiClicks : public ::testing::Test {
 protected:
  void SetUp() override {
    // The component types must be registered before Instantiate, which has to create them from the
    // names in the template.
    RegisterBuiltinComponents(registry);
    registry.Register<Counter>("Counter");
    engine.SetAssetRoot(FixtureRoot());
    engine.SetScreenSize({450, 800});
    InstallTemplateLoader(engine, registry);
    GameObject* menu = engine.Instantiate("Ui/Menu");
    ASSERT_NE(menu, nullptr);
    counter = menu->GetComponent<Counter>();
    button = menu->transform().Find("BtnAdd")->gameObject().GetComponent<Button>();
  }

  // Declared before the engine and so destroyed after it, which keeps the registry alive as long
  // as the engine whose loader was given it.
  ComponentRegistry registry;
  Engine engine;
  Counter* counter = nullptr;
  Button* button = nullptr;
  // The button's centre: 160 units up, mid-width, at 0.6 pixels per unit.
  const Vector2 onButton{225, 96};
  const Vector2 offButton{225, 400};
};

TEST_F(UiClicks, ATapOnTheButtonCallsItsBoundMethod) {
  ScriptedTaps taps({{1, onButton}, {5, offButton}});
  engine.SetInputSource(&taps);
  engine.RunFrames(10, kFrame);
  EXPECT_EQ(counter->total, 3);
  // Both taps were seen as presses, but only the first was over the UI. The total of 3 therefore
  // comes from a single click.
  EXPECT_EQ(counter->pressOverUi, (std::vector<bool>{true, false}));

  button->interactable = false;
  // Frame 12 continues the count from the ten frames already run. Counted from the change of
  // source, it would lie beyond the five frames run below.
  ScriptedTaps again({{12, onButton}});
  engine.SetInputSource(&again);
  engine.RunFrames(5, kFrame);
  EXPECT_EQ(counter->total, 3);
}

TEST_F(UiClicks, PressingOnTheButtonAndReleasingElsewhereIsNoClick) {
  engine.input().QueuePress(onButton);
  engine.Step(kFrame);
  engine.input().QueueRelease(offButton);
  engine.Step(kFrame);
  EXPECT_EQ(counter->total, 0);

  // The same two-step sequence, released on the button, does click. The zero above is therefore
  // due to the release point and not to the press and release falling in separate frames.
  engine.input().QueuePress(onButton);
  engine.Step(kFrame);
  engine.input().QueueRelease(onButton);
  engine.Step(kFrame);
  EXPECT_EQ(counter->total, 3);
}

}  // namespace
}  // namespace tarvolo
