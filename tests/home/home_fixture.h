// The home scene of the game's real layout with the home screen in it, on a pinned clock,
// with the outside services replaced by doubles. Buttons are pressed the way a player does:
// a tap at the button's place on the screen, through the UI's hit test.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/builtin_components.h"
#include "engine/clock.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/template/template_library.h"
#include "engine/transform.h"
#include "engine/ui/rect_transform.h"
#include "home/home_components.h"
#include "home/home_controller.h"
#include "level/game_controller.h"
#include "level/level_components.h"
#include "profile/game_master.h"
#include "profile/loading_home_scene.h"
#include "profile/profile_components.h"
#include "services/scripted_services.h"
#include "services/service_components.h"

namespace tarvolo::testing {

/// 2025-06-02 08:00 in the profile's units; a whole number of days plus eight hours.
inline constexpr std::int64_t kMorning = 63884246400 + 8 * 3600;

class HomeScene : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameComponentTypes();
    auto clock = std::make_unique<FixedClock>(kMorning);
    clock_ = clock.get();
    engine.SetClock(std::move(clock));
    engine.SetAssetRoot(TARVOLO_ASSET_DIR);
    engine.SetScreenSize(Vector2(450, 800));
    services = InstallScriptedServices(engine);
    std::shared_ptr<TemplateLibrary> library = InstallTemplateLoader(engine);
    engine.RegisterScene(kHomeSceneIndex, "Home", WithHomeController(LayoutScene(library, "Scenes/Home")));
    engine.CreateObject("GameMaster")->AddComponent<GameMaster>();
    opened = 0;
  }

  /// Opens (or reopens) the home scene and runs its first frames; `beforeStart` runs once the
  /// scene's objects exist and before their first frame.
  void OpenHome(const std::function<void(HomeController&)>& beforeStart = {}) {
    engine.LoadScene(kHomeSceneIndex);
    engine.RunFrames(1);
    if (beforeStart && home()) beforeStart(*home());
    engine.RunFrames(2);
    ++opened;
    ASSERT_NE(home(), nullptr);
  }

  void NextDay(int days = 1) { clock_->Advance(days * kSecondsPerDay); }

  HomeController* home() const { return engine.FindObjectOfType<HomeController>(); }
  GameController* level() const { return GameController::Of(engine); }

  /// The object at a path under MainCanvas, or nullptr.
  GameObject* Ui(std::string_view path) const {
    GameObject* canvas = level() ? level()->MainCanvas.Get() : nullptr;
    Transform* found = canvas ? canvas->transform().Find(path) : nullptr;
    return found ? &found->gameObject() : nullptr;
  }

  bool Shown(std::string_view path) const {
    GameObject* object = Ui(path);
    return object && object->activeInHierarchy();
  }

  /// Taps the middle of the UI element at `path` and runs the frame that sees it.
  void Tap(std::string_view path) {
    GameObject* object = Ui(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->activeInHierarchy()) << path << " is hidden";
    const Vector2 at = object->GetComponent<RectTransform>()->screenRect().center();
    engine.input().QueuePress(at);
    engine.input().QueueRelease(at);
    engine.RunFrames(2);
  }

  /// Runs frames until the camera move into or out of a shop view is over.
  void FinishCameraMove() {
    for (int frame = 0; frame < 120 && home()->stateMoveCam != 0; ++frame) engine.RunFrames(1);
    ASSERT_EQ(home()->stateMoveCam, 0);
  }

  bool HasEvent(std::string_view name) const {
    for (const std::string& event : services.analytics->events) {
      if (event == name) return true;
    }
    return false;
  }
  int CountEvents(std::string_view name) const {
    int count = 0;
    for (const std::string& event : services.analytics->events) count += event == name;
    return count;
  }

  Engine engine{3};
  ScriptedServices services;
  int opened = 0;

 private:
  FixedClock* clock_ = nullptr;
};

}  // namespace tarvolo::testing
