/*
 * Builds the loading screen entirely in code and runs the component that drives it. Start launches
 * a coroutine that requests the home scene with activation held back. On each frame Update reads
 * that operation's progress, moves the bar and, once the bar is full, calls SwitchScene to lift
 * the hold. asynLoadLevel links them: the coroutine sets it, SwitchScene clears it, and while it
 * is null Update neither refreshes the progress nor switches.
 */
#include "profile/loading_home_scene.h"

#include <algorithm>
#include <tuple>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// Below this the bar waits for the real progress; a held-back load stops at 0.9.
constexpr float kHeldBackProgress = 0.9f;
constexpr const char* kBackgroundMusicClip = "backgroundMusic";

/// A UI element under `parent`, centred at `position` (UI units from the canvas' centre).
RectTransform* AddElement(Engine& engine, GameObject& parent, const char* name, Vector2 size, Vector2 position,
                          float degrees = 0) {
  GameObject* object = engine.CreateObject(name, &parent.transform());
  auto* rect = object->AddComponent<RectTransform>();
  rect->sizeDelta = size;
  rect->anchoredPosition = position;
  if (degrees != 0) object->transform().SetLocalRotation(Quaternion::Euler(0, 0, degrees));
  return rect;
}

Image* AddImage(Engine& engine, GameObject& parent, const char* name, Vector2 size, Vector2 position, Color color,
                const char* sprite = "", float degrees = 0) {
  auto* image = AddElement(engine, parent, name, size, position, degrees)->gameObject().AddComponent<Image>();
  image->color = color;
  image->sprite = sprite;
  // The pictures are decoration, so they stay out of pointer hit tests.
  image->raycastTarget = false;
  return image;
}

/// The picture behind the bar: the game's road climbing across the screen, the player's
/// character at its foot facing a boss up the road in a gun sight, and the title between them.
void AddLoadingArt(Engine& engine, GameObject& canvas) {
  // The calls run from back to front: the wider RoadSide comes before Road so that it shows as an
  // edge, and the title's shadow comes before the title.
  AddImage(engine, canvas, "RoadSide", {330, 2400}, {-22, 18}, Color::FromBytes(176, 104, 96), "", -28);
  AddImage(engine, canvas, "Road", {300, 2400}, {0, 0}, Color::FromBytes(240, 168, 150), "", -28);
  AddImage(engine, canvas, "SightRing", {250, 250}, {150, 330}, Color(1, 0.2f, 0.2f, 0.3f), "UI/Circle");
  AddImage(engine, canvas, "Boss", {300, 300}, {150, 330}, Color::white(), "BossIcons/Boss_Icon_001");
  for (int arm = 0; arm < 4; ++arm) {
    // Arms 0 and 1 are the flat bars right and left of the sight's centre, arms 2 and 3 the
    // upright ones above and below. Arm 1 has across 1 and side -1, so it lands at (55, 330); arm
    // 2 has across 0 and side 1, so it lands at (150, 425).
    const float across = arm < 2 ? 1.0f : 0.0f, side = arm % 2 == 0 ? 1.0f : -1.0f;
    AddImage(engine, canvas, "SightArm", across ? Vector2(70, 8) : Vector2(8, 70),
             Vector2(150 + across * side * 95, 330 + (1 - across) * side * 95), Color(1, 0.15f, 0.15f, 0.9f));
  }
  AddImage(engine, canvas, "Player", {380, 380}, {-120, -190}, Color::white(), "Char_Icon/Char_Icon_001");
  for (const auto& [name, offset, color] :
       {std::tuple{"TitleShadow", Vector2(6, -8), Color(0, 0, 0, 0.4f)}, std::tuple{"Title", Vector2(), Color::FromBytes(255, 224, 102)}}) {
    auto* title = AddElement(engine, canvas, name, {700, 160}, Vector2(0, 80) + offset)->gameObject().AddComponent<Text>();
    title->text = "TARVOLO";
    title->fontSize = 120;
    title->bold = true;
    title->wrap = false;
    title->color = color;
    title->raycastTarget = false;
  }
}

void BuildLoadingScene(Engine& engine, Scene& /*scene*/) {
  GameObject* masterObject = engine.CreateObject("GameMaster");
  auto* music = masterObject->AddComponent<AudioSource>();
  music->clip = kBackgroundMusicClip;
  music->loop = true;
  // The AudioSource is set up first and sits on the same object as the GameMaster that is given
  // the music wrapper.
  masterObject->AddComponent<GameMaster>()->SetBackgroundMusic(std::make_unique<SceneMusic>(music));

  GameObject* canvasObject = engine.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<RectTransform>();
  AddLoadingArt(engine, *canvasObject);

  GameObject* backdrop = engine.CreateObject("LoadingBarBack", &canvasObject->transform());
  auto* backdropRect = backdrop->AddComponent<RectTransform>();
  backdropRect->sizeDelta = {560, 36};
  backdropRect->anchoredPosition = {0, -420};
  backdrop->AddComponent<Image>()->color = Color(0.12f, 0.12f, 0.16f);

  GameObject* bar = engine.CreateObject("LoadingBar", &backdrop->transform());
  auto* barRect = bar->AddComponent<RectTransform>();
  // The anchors stretch the bar over its backdrop and the negative sizeDelta shrinks it again, so
  // it measures 552 by 28 inside 560 by 36 and leaves a dark frame.
  barRect->anchorMin = {0, 0};
  barRect->anchorMax = {1, 1};
  barRect->sizeDelta = {-8, -8};
  auto* barImage = bar->AddComponent<Image>();
  barImage->type = ImageType::Filled;
  barImage->fillMethod = FillMethod::Horizontal;
  barImage->color = Color(1.0f, 0.75f, 0.1f);
  barImage->SetFillAmount(0);

  auto* loading = engine.CreateObject("LoadingHomeScene")->AddComponent<LoadingHomeScene>();
  loading->imageProgressBar = Handle<Image>(barImage);
}

}  // namespace

const MethodTable& LoadingHomeScene::Methods() {
  static const MethodTable table = MethodTable().Add("SwitchScene", &LoadingHomeScene::SwitchScene);
  return table;
}

void LoadingHomeScene::Start() {
  // The counters are zeroed before the coroutine starts, so this reset cannot wipe out anything
  // the coroutine sets.
  engine().time().targetFrameRate = kTargetFrameRate;
  realLoading = 0;
  loadingComplete = 0;
  smoothLoading = 0;
  StartCoroutine(LoadHomeScene());
}

Routine LoadingHomeScene::LoadHomeScene() {
  // Kept here as well as in asynLoadLevel, which is cleared once the switch is allowed.
  std::shared_ptr<AsyncOperation> load = engine().LoadSceneAsync(kHomeSceneIndex);
  // Must be set before the first co_await gives control back; otherwise a quick load could switch
  // scenes while the bar is still filling.
  load->allowSceneActivation = false;
  asynLoadLevel = load;
  // A frame-by-frame loop rather than WaitUntil with a capturing lambda: GCC 12 destroys
  // such a temporary twice inside co_await, releasing the load once too often.
  while (!load->isDone()) co_await NextFrame();
  realLoading = 1;
}

void LoadingHomeScene::Update() {
  smoothLoading += time().deltaTime;
  if (asynLoadLevel) realLoading = asynLoadLevel->progress();
  // With a real progress of 0.4, a bar that time has carried to 0.7 is pulled back to 0.4. The
  // comparison is strict because a held-back load stays at 0.9: a cap there would keep the bar
  // from ever filling. From 0.9 on, time alone fills the last tenth in about 0.1 seconds.
  if (realLoading < kHeldBackProgress) smoothLoading = std::min(realLoading, smoothLoading);
  loadingComplete = smoothLoading;
  if (smoothLoading >= 1) {
    smoothLoading = 1;
    loadingComplete = 1;
  }
  if (Image* bar = imageProgressBar.Get()) bar->SetFillAmount(smoothLoading);
  // The bar is drawn full before the switch is allowed. SwitchScene clears the pointer, so later
  // frames with a full bar do not call it again.
  if (loadingComplete >= 1 && asynLoadLevel) SwitchScene();
}

void LoadingHomeScene::SwitchScene() {
  // Makes a call before the load exists, or a second call, do nothing.
  if (!asynLoadLevel) return;
  asynLoadLevel->allowSceneActivation = true;
  asynLoadLevel.reset();
}

void RegisterLoadingScene(Engine& engine) { engine.RegisterScene(kLoadingSceneIndex, "Loading", BuildLoadingScene); }

}  // namespace tarvolo
