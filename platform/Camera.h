// Orthographic cameras. A camera sees the objects whose scene layer is in its culling mask and
// renders them, sorted by sorting layer and order, into the screen or into its target texture.
// Cameras render in order of `depth`; the view is centred on the camera's position and spans
// 2 * orthographicSize world units vertically.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/RenderTexture.h"

namespace eng {

class Compositor;

enum class CameraClearFlags { SolidColor, Nothing };

class Camera : public Component {
 public:
  Camera();

  // The first enabled camera tagged "MainCamera"; null if none.
  static Camera* main();
  static std::vector<Camera*> allCameras();  // enabled ones, by depth

  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  uint32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(uint32_t mask);
  float depth() const { return depth_; }
  void SetDepth(float depth);
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags flags);
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(const Color& color);
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> target);

  // Target size in pixels (the screen's when there is no target texture) and width / height.
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  // Screen points are target pixels with the origin at the bottom-left.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Affine2D WorldToScreenMatrix() const;

  // Renders now into the target texture (or does nothing without one).
  void Render();

  bool WantsUpdate() const override { return false; }
  void OnEnable() override;
  void OnDisable() override;

  uint64_t changedStamp() const { return changed_; }
  uint64_t creationIndex() const { return creationIndex_; }

 private:
  void MarkChanged();
  float orthographicSize_ = 960;
  uint32_t cullingMask_ = 0xFFFFFFFFu;
  float depth_ = 0;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 0};
  std::shared_ptr<RenderTexture> target_;
  uint64_t changed_ = 1;
  uint64_t creationIndex_;
  Compositor* registeredWith_ = nullptr;
};

}  // namespace eng
