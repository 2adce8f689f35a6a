#include "colour/GradientSettingsButton.h"

#include "canvas/DrawerMain.h"
#include "canvas/GradientPainter.h"
#include "chrome/TutorialManager.h"

// The gradient hint points here, and is offered only while this button is shown.
void GradientSettingsButton::Awake() { TutorialManager::SetGradientButton(gameObject()); }

// The preview also follows the colour, so the button never shows a colour the fill will not use.
void GradientSettingsButton::Start() {
  DrawerMain::afterColorChange.Add([this] { Repaint(); }, this);
  Repaint();
}

void GradientSettingsButton::OnDestroy() {
  DrawerMain::afterColorChange.Remove(this);
  Singleton<GradientSettingsButton>::OnDestroy();
}

void GradientSettingsButton::setActualGradient(GradientType type, float intensity, float rotation, bool inverse) {
  GradientPainter* painter = settingButtonGradient.get();
  if (!painter) return;
  painter->gradientType = type;
  painter->intensity = intensity;
  painter->rotation = rotation;
  painter->useInverse = inverse;
  Repaint();
}

void GradientSettingsButton::Repaint() {
  if (GradientPainter* painter = settingButtonGradient.get())
    painter->setImageGradientWithFullPicture(DrawerMain::Instance()->CurColor());
}
