#include "app/desktop/gl_renderer.h"

#include <spdlog/spdlog.h>

namespace tarvolo {

GlRenderer::GlRenderer(RendererSettings settings) : settings_(std::move(settings)) {}

// The icons and texts hold GL objects and go first, while the passes they draw with still exist.
GlRenderer::~GlRenderer() {
  icons_.reset();
  texts_.reset();
}

bool GlRenderer::Init() {
  spdlog::info("OpenGL {} on {}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
               reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  if (!scenePass_.Init() || !uiPass_.Init()) return false;
  texts_ = std::make_unique<TextCache>(settings_.assetRoot);
  icons_ = std::make_unique<IconStudio>(scenePass_, settings_.assetRoot, settings_.installTemplates);
  ready_ = true;
  return true;
}

void GlRenderer::DrawFrame(const Engine& engine) {
  if (!ready_) return;
  BuildSceneDrawList(engine, sceneList_);
  BuildUiDrawList(engine, uiList_);

  const Vector2 screen = engine.screenSize();
  const Vector2 drawable = drawable_.x > 0 ? drawable_ : screen;
  const Vector2 origin = drawable_.x > 0 ? area_.min : Vector2::zero();
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  // The background fills the whole window, the sides of a wide one included.
  glViewport(0, 0, static_cast<GLsizei>(drawable.x), static_cast<GLsizei>(drawable.y));
  const Color background = sceneList_.view.background;
  glClearColor(background.r, background.g, background.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glViewport(static_cast<GLint>(origin.x), static_cast<GLint>(origin.y), static_cast<GLsizei>(screen.x),
             static_cast<GLsizei>(screen.y));
  scenePass_.Draw(sceneList_);
  uiPass_.Draw(uiList_, screen, *texts_, icons_.get());
  texts_->EndFrame();
  // Without its font the game shows no word of its own: a broken install, not a state to play on.
  if (const auto& font = texts_->unreadableFont(); font && !fontFaultReported_) {
    fontFaultReported_ = true;
    engine.ReportAssetFault("the font " + font->string() + " is missing or cannot be read");
  }
}

void GlRenderer::RenderRequestedIcons() {
  if (ready_) icons_->RenderRequested();
}

}  // namespace tarvolo
