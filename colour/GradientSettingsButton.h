// The gradient settings button of the tool bar: its preview shows the fill tool's gradient in the
// current colour.
#pragma once

#include "canvas/GradientType.h"
#include "core/Singleton.h"
#include "platform/Object.h"

class GradientPainter;

class GradientSettingsButton : public Singleton<GradientSettingsButton> {
 public:
  // Scene data: the painter of the preview (on the preview image's object).
  eng::Ref<GradientPainter> settingButtonGradient;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  bool WantsUpdate() const override { return false; }

  // The preview takes the preset and is painted again in the current colour.
  void setActualGradient(GradientType type, float intensity, float rotation, bool inverse);

 private:
  void Repaint();
};
