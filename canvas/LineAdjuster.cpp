/*
 * Renders the camera on demand, copies its target texture into one image and filters that into a
 * second, both kept between calls. The camera has to render before the pixels are read back.
 */
#include "canvas/LineAdjuster.h"

#include "platform/Camera.h"
#include "platform/Log.h"
#include "platform/RenderTexture.h"
#include "platform/Texture.h"

bool LineAdjuster::Render() {
  eng::Camera* camera = GetComponent<eng::Camera>();
  std::shared_ptr<eng::RenderTexture> target = camera ? camera->targetTexture() : nullptr;
  if (!target) {
    eng::Log::Warning("LineAdjuster: no camera rendering into a texture on this object.");
    return false;
  }
  camera->Render();
  // The whole target rectangle is read back, so a target of another size needs a new capture
  // image.
  if (!capturedImage || capturedImage->width() != target->width() || capturedImage->height() != target->height())
    capturedImage = eng::Texture2D::Create(target->width(), target->height());
  if (!adjustedImage) adjustedImage = eng::Texture2D::Create(target->width(), target->height());
  if (!capturedImage || !adjustedImage) return false;
  target->ReadPixels(*capturedImage, {0, 0, target->width(), target->height()}, 0, 0);
  return eng::ImageFilters::Render(*capturedImage, *adjustedImage, {blur, sharpen});
}
