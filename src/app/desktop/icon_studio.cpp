/*
 * Renders item icons on demand into textures that the UI pass can sample. A first request only
 * records the path and hands back 0; a later batch step builds each requested template in a
 * separate engine, collects its looks into a draw list, frames them and draws them through the
 * shared scene pass. The result lands in the same map entry that later lookups read, so a request
 * is tried once and a failure stays 0. Rendering needs a current GL context.
 */
#include "app/desktop/icon_studio.h"

#include <algorithm>
#include <limits>

#include <spdlog/spdlog.h>

#include "app/desktop/gl_scene_pass.h"
#include "app/desktop/scene_draw_list.h"
#include "engine/engine.h"
#include "engine/render/mesh_look.h"

namespace tarvolo {

namespace {

constexpr float kMargin = 1.08f;  // room around the model, as a share of its half size

glm::vec3 DirectionTowardsEye(IconView view) {
  // Guns are seen from their right side, barrel to the right; characters from the front right, a little above.
  return glm::normalize(view == IconView::Side ? glm::vec3(1.0f, 0.25f, 0.1f) : glm::vec3(0.65f, 0.45f, 1.0f));
}

LightSet StudioLights() {
  LightSet lights;
  lights.ambient = glm::vec3(0.45f);
  lights.directionalCount = 1;
  lights.directionalDirection[0] = glm::normalize(glm::vec3(-0.4f, -1.0f, -0.6f));
  lights.directionalColor[0] = glm::vec3(0.65f);
  return lights;
}

// Visits the corners of each look's unit cube after its model matrix, which bounds the look as
// long as its mesh stays within half a unit of its origin.
template <class Visit>
void ForEachBoxCorner(const SceneDrawList& list, Visit visit) {
  for (const std::vector<MeshDraw>* draws : {&list.opaque, &list.transparent}) {
    for (const MeshDraw& draw : *draws) {
      for (int corner = 0; corner < 8; ++corner) {
        // The three bits of the index pick the sides of x, y and z: corner 5 is binary 101, giving
        // (0.5, -0.5, 0.5).
        const glm::vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
        visit(glm::vec3(draw.model * glm::vec4(local, 1)));
      }
    }
  }
}

}  // namespace

// Does no GL or engine work; both wait for the first request. The scene pass is held by reference
// and must outlive the studio.
IconStudio::IconStudio(GlScenePass& pass, std::string assetRoot, std::function<void(Engine&)> installTemplates)
    : pass_(pass), assetRoot_(std::move(assetRoot)), installTemplates_(std::move(installTemplates)) {}

IconStudio::~IconStudio() {
  for (auto& [path, texture] : icons_) {
    if (texture) glDeleteTextures(1, &texture);
  }
  if (framebuffer_) glDeleteFramebuffers(1, &framebuffer_);
  if (depthBuffer_) glDeleteRenderbuffers(1, &depthBuffer_);
}

GLuint IconStudio::IconTexture(const std::string& templatePath, IconView view) {
  auto found = icons_.find(templatePath);
  if (found != icons_.end()) return found->second;
  // The 0 goes in at once, so asking again in later frames finds it and does not queue the same
  // path twice.
  icons_.emplace(templatePath, 0);
  requested_.emplace_back(templatePath, view);
  return 0;
}

void IconStudio::RenderRequested() {
  if (requested_.empty()) return;
  Engine* const game = Engine::Current();  // the studio's steps make it current; the game's comes back after
  if (!studio_) {
    studio_ = std::make_unique<Engine>(1);
    studio_->SetAssetRoot(assetRoot_);
    if (installTemplates_) installTemplates_(*studio_);
  }
  if (!framebuffer_) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, kIconPixels, kIconPixels);
  }
  std::vector<std::pair<std::string, IconView>> due;
  // Swapping empties the queue before any rendering, so a request arriving meanwhile would wait
  // for the next call instead of changing the list being walked.
  due.swap(requested_);
  for (const auto& [path, view] : due) Render(path, view, icons_[path]);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (game) game->MakeCurrent();
}

// Works in two passes: the first finds the bounding box and a provisional view, the second
// measures the corners along that view's right and up axes to fit the square tightly.
void IconStudio::Frame(SceneDrawList& list, IconView view) {
  // The bounds start inside out so that the first point sets both. An empty list would leave them
  // that way, so Render returns before framing one.
  glm::vec3 low(std::numeric_limits<float>::max()), high(-std::numeric_limits<float>::max());
  ForEachBoxCorner(list, [&](glm::vec3 point) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  });
  const glm::vec3 centre = (low + high) * 0.5f;
  const float radius = std::max(glm::length(high - low) * 0.5f, 0.01f);
  // At three radii away the model's box lies between two and four radii from the eye, so no part
  // of it is behind the eye.
  const glm::vec3 eye = centre + DirectionTowardsEye(view) * (radius * 3);
  SceneView framing = OrthographicViewAt(eye, centre, radius, 1, radius * 6);
  float halfSide = 0;
  ForEachBoxCorner(list, [&](glm::vec3 point) {
    const glm::vec3 offset = point - centre;
    halfSide = std::max({halfSide, std::abs(glm::dot(offset, framing.right)), std::abs(glm::dot(offset, framing.up))});
  });
  // The larger of the two extents sets the square: reaching 0.8 sideways and 0.3 upwards gives 0.8
  // * 1.08 = 0.864. The floor of 0.01 keeps a flat or tiny model from producing a view of zero
  // size.
  list.view = OrthographicViewAt(eye, centre, std::max(halfSide, 0.01f) * kMargin, 1, radius * 6);
  // Sorting comes last because back-to-front order depends on where the eye ended up.
  SortForDrawing(list);
}

// `texture` is the icon's own map entry, so each early return leaves 0 there and the UI keeps
// drawing its rounded shape.
void IconStudio::Render(const std::string& templatePath, IconView view, GLuint& texture) {
  if (!studio_->HasTemplate(templatePath)) {
    spdlog::warn("no template {} to draw its icon from: a plain sprite stands in", templatePath);
    return;
  }
  studio_->Step(0);  // makes the studio the current engine while its template is built
  GameObject* model = studio_->Instantiate(templatePath);
  if (!model) return;
  SceneDrawList list;
  for (const MeshLook* look : model->GetComponentsInChildren<MeshLook>()) AddLook(*look, list);
  studio_->DestroyImmediate(model);
  if (list.opaque.empty() && list.transparent.empty()) return;
  Frame(list, view);
  list.lights = StudioLights();

  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kIconPixels, kIconPixels, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  // This filter needs the whole mipmap chain, which is generated only after drawing; without it
  // the texture would be incomplete and could not be sampled.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    spdlog::error("the icon framebuffer is not complete: icons stay plain");
    glDeleteTextures(1, &texture);
    // Back to 0, so that neither the UI nor the destructor uses the deleted name.
    texture = 0;
    return;
  }
  glViewport(0, 0, kIconPixels, kIconPixels);
  // The clear is fully transparent, so the UI shows through around the model. Depth is cleared
  // too, because one depth buffer serves all icons and still holds the previous one.
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  pass_.Draw(list);
  // Bound again because the scene pass may have bound textures of its own, and mipmaps are
  // generated for whichever one is bound.
  glBindTexture(GL_TEXTURE_2D, texture);
  glGenerateMipmap(GL_TEXTURE_2D);
}

}  // namespace tarvolo
