/*
 * Converts between world units and target pixels, and tells the compositor when a camera's
 * settings change. The setters call MarkChanged even for an unchanged value; that moves the
 * process-wide clock on, so the next frame is not skipped. OnEnable enters the camera in the
 * compositor's list, which main and allCameras search, and OnDisable takes it out.
 */
#include "platform/Camera.h"

#include <algorithm>

#include "platform/ChangeClock.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"

namespace eng {
namespace {
uint64_t nextCreationIndex = 0;
}

Camera::Camera() : creationIndex_(nextCreationIndex++) {}

Camera* Camera::main() {
  Engine* engine = Engine::Current();
  if (!engine) return nullptr;
  // The list is in creation order, so among several tagged cameras the oldest wins, whatever their
  // depth.
  for (Camera* c : engine->compositor().cameras())
    if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Engine::Current()->compositor().cameras())
    if (c->isActiveAndEnabled()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](Camera* a, Camera* b) { return a->depth() < b->depth(); });
  return out;
}

void Camera::SetOrthographicSize(float size) {
  orthographicSize_ = size;
  MarkChanged();
}

void Camera::SetCullingMask(uint32_t mask) {
  cullingMask_ = mask;
  MarkChanged();
}

void Camera::SetDepth(float depth) {
  depth_ = depth;
  MarkChanged();
}

void Camera::SetClearFlags(CameraClearFlags flags) {
  clearFlags_ = flags;
  MarkChanged();
}

void Camera::SetBackgroundColor(const Color& color) {
  backgroundColor_ = color;
  MarkChanged();
}

void Camera::SetTargetTexture(std::shared_ptr<RenderTexture> target) {
  target_ = std::move(target);
  MarkChanged();
}

int Camera::pixelWidth() const { return target_ ? target_->width() : Engine::Current()->screen().width; }

int Camera::pixelHeight() const { return target_ ? target_->height() : Engine::Current()->screen().height; }

float Camera::aspect() const {
  int h = pixelHeight();
  return h > 0 ? static_cast<float>(pixelWidth()) / static_cast<float>(h) : 1.0f;
}

Affine2D Camera::WorldToScreenMatrix() const {
  // Pixels per world unit: a target 480 pixels high with size 960 gives 480 / 1920 = 0.25. The
  // lower bound prevents division by zero.
  double scale = pixelHeight() / (2.0 * std::max(orthographicSize_, 1e-6f));
  Vec3 p = transform()->position();
  // Applied from right to left: the camera moves to the origin, its rotation is undone, units
  // become pixels, and the origin shifts to the target's centre.
  return Affine2D::Translation(pixelWidth() / 2.0, pixelHeight() / 2.0) * Affine2D::Scaling(scale, scale) *
         Affine2D::Rotation(-transform()->rotation()) * Affine2D::Translation(-p.x, -p.y);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec2 s = WorldToScreenMatrix().Apply(world.xy());
  // z becomes the offset from the camera, which ScreenToWorldPoint adds back, so a point survives
  // the round trip.
  return {s.x, s.y, world.z - transform()->position().z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec2 w = WorldToScreenMatrix().Inverse().Apply(screen.xy());
  return {w.x, w.y, screen.z + transform()->position().z};
}

void Camera::Render() {
  if (target_) Engine::Current()->compositor().RenderCamera(*this);
}

void Camera::OnEnable() {
  // Remembered so that OnDisable leaves the same compositor that was joined here.
  registeredWith_ = &Engine::Current()->compositor();
  registeredWith_->AddCamera(this);
  MarkChanged();
}

void Camera::OnDisable() {
  if (registeredWith_) registeredWith_->RemoveCamera(this);
  registeredWith_ = nullptr;
  MarkChanged();
}

void Camera::MarkChanged() { changed_ = ChangeClock::Tick(); }

}  // namespace eng
