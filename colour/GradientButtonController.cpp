/*
 * Draws a preset's picture in the current colour and copies the preset to the fill tool when it is
 * chosen. The GradientPainter holds the preset's values for both jobs. The button's own texture is
 * made by the first ChangeColor that finds all it needs, while applyValues does not depend on that
 * texture.
 */
#include "colour/GradientButtonController.h"

#include "canvas/DrawerMain.h"
#include "canvas/FillDrawer.h"
#include "canvas/GradientPainter.h"
#include "chrome/Analytics.h"
#include "colour/GradientSettingsButton.h"
#include "colour/ShowExtendBar.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "platform/filters/ImageFilters.h"
#include "platform/ui/Image.h"

bool gradientButtonController::CreateButtonTexture() {
  eng::Image* image = gradientImage.get();
  if (!baseTexture || !image) return false;
  eng::Log::Info("Gradient: create button");
  buttonTexture = eng::Texture2D::Create(baseTexture->width(), baseTexture->height());
  if (!buttonTexture) return false;
  // With no filter in the list, the render only copies the pattern.
  eng::ImageFilters::Render(*baseTexture, *buttonTexture, std::initializer_list<eng::ImageFilter>{});
  buttonTexture->filterMode = eng::FilterMode::Bilinear;
  image->SetSprite(eng::Sprite::Create(buttonTexture, 1));
  // Set last, so a failed attempt is tried again at the next ChangeColor.
  isBaseTextureCreated = true;
  return true;
}

void gradientButtonController::ChangeColor() {
  if (!isBaseTextureCreated && !CreateButtonTexture()) return;
  if (GradientPainter* painter = gradientCreator.get())
    painter->setImageGradientWithFullPicture(DrawerMain::Instance()->CurColor());
}

void gradientButtonController::applyValues(bool thisButtonActive) {
  GradientPainter* preset = gradientCreator.get();
  // The toggle also reports being switched off; acting on that would hand over the preset the user
  // has just left.
  if (!thisButtonActive || !preset) return;
  Analytics::LogEvent("gradient", {"name", gameObject()->name()});
  FillDrawer* fill = FillDrawer::Instance();
  fill->useInverse = preset->useInverse;
  fill->intensity = preset->intensity;
  fill->gradientType = preset->gradientType;
  fill->rotation = preset->rotation;
  fill->gradientColor = preset->gradientColor;
  ShowExtendBar::Instance()->HideAfter(CLOSE_DELAY);
  if (GradientSettingsButton* button = GradientSettingsButton::Instance())
    button->setActualGradient(preset->gradientType, preset->intensity, preset->rotation, preset->useInverse);
}
