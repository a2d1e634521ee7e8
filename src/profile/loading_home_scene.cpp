#include "profile/loading_home_scene.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "profile/game_master.h"

namespace tarvolo {

namespace {

// Below this the bar waits for the real progress; a held-back load stops at 0.9.
constexpr float kHeldBackProgress = 0.9f;
constexpr const char* kBackgroundMusicClip = "backgroundMusic";

void BuildLoadingScene(Engine& engine, Scene& /*scene*/) {
  GameObject* masterObject = engine.CreateObject("GameMaster");
  auto* music = masterObject->AddComponent<AudioSource>();
  music->clip = kBackgroundMusicClip;
  music->loop = true;
  masterObject->AddComponent<GameMaster>()->SetBackgroundMusic(std::make_unique<SceneMusic>(music));

  GameObject* canvasObject = engine.CreateObject("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
  canvasObject->AddComponent<RectTransform>();

  GameObject* backdrop = engine.CreateObject("LoadingBarBack", &canvasObject->transform());
  auto* backdropRect = backdrop->AddComponent<RectTransform>();
  backdropRect->sizeDelta = {560, 36};
  backdropRect->anchoredPosition = {0, -420};
  backdrop->AddComponent<Image>()->color = Color(0.12f, 0.12f, 0.16f);

  GameObject* bar = engine.CreateObject("LoadingBar", &backdrop->transform());
  auto* barRect = bar->AddComponent<RectTransform>();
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
  engine().time().targetFrameRate = kTargetFrameRate;
  realLoading = 0;
  loadingComplete = 0;
  smoothLoading = 0;
  StartCoroutine(LoadHomeScene());
}

Routine LoadingHomeScene::LoadHomeScene() {
  // Kept here as well as in asynLoadLevel, which is cleared once the switch is allowed.
  std::shared_ptr<AsyncOperation> load = engine().LoadSceneAsync(kHomeSceneIndex);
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
  if (realLoading < kHeldBackProgress) smoothLoading = std::min(realLoading, smoothLoading);
  loadingComplete = smoothLoading;
  if (smoothLoading >= 1) {
    smoothLoading = 1;
    loadingComplete = 1;
  }
  if (Image* bar = imageProgressBar.Get()) bar->SetFillAmount(smoothLoading);
  if (loadingComplete >= 1 && asynLoadLevel) SwitchScene();
}

void LoadingHomeScene::SwitchScene() {
  if (!asynLoadLevel) return;
  asynLoadLevel->allowSceneActivation = true;
  asynLoadLevel.reset();
}

void RegisterLoadingScene(Engine& engine) { engine.RegisterScene(kLoadingSceneIndex, "Loading", BuildLoadingScene); }

}  // namespace tarvolo
