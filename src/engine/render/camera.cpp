/*
 * Converts points between world, viewport and screen space and picks the main camera. World points
 * are first turned into the camera's local frame, then divided by the view's size at their depth;
 * the way back multiplies by the same size. The screen functions only scale pixels and leave the
 * rest to the viewport ones.
 */
#include "engine/render/camera.h"

#include <cmath>

#include "engine/engine.h"

namespace tarvolo {

const MethodTable& Camera::Methods() {
  static const MethodTable table;
  return table;
}

Camera* Camera::Main(const Engine& engine) {
  std::vector<Camera*> cameras = engine.FindObjectsOfType<Camera>();
  for (Camera* camera : cameras) {
    if (camera->gameObject().CompareTag(kMainCameraTag)) return camera;
  }
  return cameras.empty() ? nullptr : cameras.front();
}

Vector2 Camera::screenSize() const { return engine().screenSize(); }

float Camera::aspect() const {
  Vector2 size = screenSize();
  return size.y > 0 ? size.x / size.y : 1.0f;
}

Vector2 Camera::HalfExtentsAt(float depth) const {
  float halfHeight = orthographic ? orthographicSize : depth * std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
  return {halfHeight * aspect(), halfHeight};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  Vector3 local = Quaternion::Inverse(transform().rotation()) * (world - transform().position());
  Vector2 half = HalfExtentsAt(local.z);
  // A view of zero extent, as perspective has at depth 0, maps to the centre instead of dividing
  // by zero. Otherwise 5 units right with a half width of 10 gives 5 / 20 + 0.5 = 0.75, which
  // ViewportToWorldPoint turns back into 5.
  auto across = [](float value, float halfExtent) { return halfExtent == 0 ? 0.5f : value / (2 * halfExtent) + 0.5f; };
  return {across(local.x, half.x), across(local.y, half.y), local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
  Vector2 half = HalfExtentsAt(viewport.z);
  Vector3 local((viewport.x - 0.5f) * 2 * half.x, (viewport.y - 0.5f) * 2 * half.y, viewport.z);
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
  Vector3 viewport = WorldToViewportPoint(world);
  Vector2 size = screenSize();
  return {viewport.x * size.x, viewport.y * size.y, viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
  Vector2 size = screenSize();
  auto share = [](float value, float extent) { return extent > 0 ? value / extent : 0.5f; };
  return ViewportToWorldPoint({share(screen.x, size.x), share(screen.y, size.y), screen.z});
}

}  // namespace tarvolo
