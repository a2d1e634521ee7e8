/*
 * Fills an engine with what the game needs: component types, then the template library, then the
 * loading, home and duel scenes. Home and duel are laid out from that library, so it has to exist
 * first. The home scene is a chain of builders, in which the matchmaker and the save notice are
 * added after the builder they wrap has run.
 */
#include "app/game_install.h"

#include <cstdlib>
#include <mutex>

#include <spdlog/spdlog.h>

#include "duel/duel_components.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/template/template_library.h"
#include "home/home_components.h"
#include "home/save_fault_notice.h"
#include "profile/loading_home_scene.h"

namespace tarvolo {

namespace {

/// The home scene with the duel's matchmaker under its canvas, where the duel button finds it.
SceneBuilder WithDuelMatchmaker(SceneBuilder layout) {
  return [layout = std::move(layout)](Engine& engine, Scene& scene) {
    layout(engine, scene);
    // The first root named MainCanvas takes the matchmaker and ends the search. With no such root
    // the scene stays as laid out, and nothing is logged.
    for (GameObject* root : scene.rootObjects()) {
      if (root->name() != "MainCanvas") continue;
      if (!engine.Instantiate("Panels/DuelMatching", &root->transform())) {
        spdlog::error("the duel's matchmaker could not be made: no duel from the home screen");
      }
      return;
    }
  };
}

/// The home scene with the notice that shows while progress cannot be saved.
SceneBuilder WithSaveFaultNotice(SceneBuilder layout) {
  return [layout = std::move(layout)](Engine& engine, Scene& scene) {
    layout(engine, scene);
    SaveFaultNotice::Add(engine);
  };
}

}  // namespace

void InstallGame(Engine& engine) {
  RegisterGameComponentTypes();
  // The flag is static, so a second engine in the same process does not register the duel's
  // components again.
  static std::once_flag duelRegistered;
  std::call_once(duelRegistered, [] { RegisterDuelComponents(); });
  std::shared_ptr<TemplateLibrary> library = InstallTemplateLoader(engine);
  library->ReportFaultsTo(engine);
  RegisterLoadingScene(engine);
  SceneBuilder home = WithDuelMatchmaker(WithHomeController(LayoutScene(library, "Scenes/Home")));
  engine.RegisterScene(kHomeSceneIndex, "Home", WithSaveFaultNotice(std::move(home)));
  engine.RegisterScene(kDuelSceneIndex, "Duel", LayoutScene(library, "Scenes/Duel"));
}

std::filesystem::path AssetRoot() {
  // An empty variable counts as unset.
  if (const char* overridden = std::getenv("TARVOLO_ASSETS"); overridden && *overridden) return overridden;
  return TARVOLO_ASSET_DIR;
}

}  // namespace tarvolo
