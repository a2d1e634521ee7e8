// The loading scene (build index 0): it holds GameMaster and a progress bar, loads the home
// scene in the background and switches to it once the load is done and the bar is full.
// The bar never runs ahead of the real progress below 0.9 and fills at most one whole bar
// per second, so the switch comes no sooner than one second after the start.
#pragma once

#include <memory>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/scene.h"

namespace tarvolo {

class Engine;
class Image;

inline constexpr int kLoadingSceneIndex = 0;
inline constexpr int kHomeSceneIndex = 1;
inline constexpr int kDuelSceneIndex = 2;

class LoadingHomeScene : public Component {
  TARVOLO_COMPONENT(LoadingHomeScene)

 public:
  void Start() override;
  void Update() override;
  /// Lets the pending load switch scenes now (for a control or an animation of the scene).
  void SwitchScene();

  Handle<Image> imageProgressBar;
  /// The pending load of the home scene; cleared once it may switch.
  std::shared_ptr<AsyncOperation> asynLoadLevel;
  float realLoading = 0;      ///< progress the load reports
  float smoothLoading = 0;    ///< progress the bar shows
  float loadingComplete = 0;  ///< the switch comes when this reaches 1

  static constexpr int kTargetFrameRate = 60;

 private:
  Routine LoadHomeScene();
};

/// Registers scene 0: the GameMaster object and the loading screen with its bar.
void RegisterLoadingScene(Engine& engine);

}  // namespace tarvolo
