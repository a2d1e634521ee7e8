// Item icons rendered from the items' own models: a template (by resource path) is built in
// a private engine of its own, so its components never meet the game's objects, drawn from a
// fixed view into an offscreen texture, and kept by path.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop/gl_api.h"
#include "app/desktop/gl_ui_pass.h"

namespace tarvolo {

class Engine;
class GlScenePass;
struct SceneDrawList;

inline constexpr int kIconPixels = 256;

class IconStudio : public IconTextures {
 public:
  /// `installTemplates` registers the game's templates with the studio's engine.
  IconStudio(GlScenePass& pass, std::string assetRoot, std::function<void(Engine&)> installTemplates);
  ~IconStudio() override;
  IconStudio(const IconStudio&) = delete;
  IconStudio& operator=(const IconStudio&) = delete;

  /// The icon, or 0 while it waits for RenderRequested or when the template has no model.
  GLuint IconTexture(const std::string& templatePath, IconView view) override;
  /// Renders the icons asked for since the last call. Call it between the game's frames: it
  /// changes the GL framebuffer binding and the viewport, and makes the studio's engine the
  /// current one until the game's next frame starts.
  void RenderRequested();

 private:
  /// Renders the icon into `texture`, which stays 0 when the template shows nothing.
  void Render(const std::string& templatePath, IconView view, GLuint& texture);
  /// Points the list's view at its looks from `view`'s side, filling an icon's square.
  static void Frame(SceneDrawList& list, IconView view);

  GlScenePass& pass_;
  std::string assetRoot_;
  std::function<void(Engine&)> installTemplates_;
  std::unique_ptr<Engine> studio_;  // made on the first request
  std::map<std::string, GLuint, std::less<>> icons_;  // 0: waiting, or nothing to show
  std::vector<std::pair<std::string, IconView>> requested_;
  GLuint framebuffer_ = 0, depthBuffer_ = 0;
};

}  // namespace tarvolo
