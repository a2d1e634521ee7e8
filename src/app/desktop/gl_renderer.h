// The desktop renderer: an engine system that draws the frame at the engine's render step
// (the 3D scene through the main camera, then the UI on top) into the current GL context's
// window. The engine's screen is the game's area of the window's drawable (the whole of it
// unless SetTarget says otherwise); the rest of the drawable shows the scene's background.
//
//   auto& renderer = engine.AddSystem<GlRenderer>(settings);  // with the GL context current
//   if (!renderer.Init()) ...;
//   engine.Step(dt);                 // draws
//   renderer.RenderRequestedIcons(); // between frames
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/desktop/gl_scene_pass.h"
#include "app/desktop/gl_ui_pass.h"
#include "app/desktop/icon_studio.h"
#include "app/desktop/scene_draw_list.h"
#include "app/desktop/text_cache.h"
#include "app/desktop/ui_draw_list.h"
#include "engine/engine.h"

namespace tarvolo {

struct RendererSettings {
  std::string assetRoot;  ///< fonts are found here
  /// Registers the templates that item icons are rendered from (the game's own set-up).
  std::function<void(Engine&)> installTemplates;
};

class GlRenderer : public EngineSystem {
 public:
  explicit GlRenderer(RendererSettings settings);
  ~GlRenderer() override;

  /// Builds the shaders; needs the GL context current. False when the GL cannot run them.
  bool Init();
  void Render(Engine& engine) override {
    if (drawing_) DrawFrame(engine);
  }
  /// Off: the engine's steps draw nothing (a fast-forward that shows only its last step).
  void SetDrawing(bool drawing) { drawing_ = drawing; }
  /// Draws the engine's scene and UI as they are now (also while the game is paused).
  void DrawFrame(const Engine& engine);
  /// The window's drawable size and the game's area in it (pixels from the bottom left),
  /// whose size is the engine's screen size.
  void SetTarget(Vector2 drawable, const Rect& area) {
    drawable_ = drawable;
    area_ = area;
  }
  /// Renders the item icons the last frames asked for; between frames only.
  void RenderRequestedIcons();

 private:
  RendererSettings settings_;
  bool ready_ = false;
  bool drawing_ = true;
  bool fontFaultReported_ = false;
  GlScenePass scenePass_;
  GlUiPass uiPass_;
  std::unique_ptr<TextCache> texts_;
  std::unique_ptr<IconStudio> icons_;
  SceneDrawList sceneList_;
  UiDrawList uiList_;
  Vector2 drawable_;  // zero: the engine's screen is the whole drawable
  Rect area_;
};

}  // namespace tarvolo
