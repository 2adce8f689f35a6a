// Connects the colour picker to the app: the palette button opens it with the current colour in
// both swatches ("old" and "new") and in the picker; confirming makes the new colour current and
// adds it to the colour bar as a custom pencil; closing any other way changes nothing.
#pragma once

#include "core/Singleton.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class Image;
}  // namespace eng
class ColorPicker;

class ColorPickerManager : public Singleton<ColorPickerManager> {
 public:
  // Scene references, set by the scene builder.
  eng::Ref<eng::GameObject> popupColorPickerParent;
  eng::Ref<ColorPicker> colorPicker;
  eng::Ref<eng::Image> oldColor;
  // Its image always shows the picker's colour.
  eng::Ref<eng::GameObject> newColor;

  bool WantsUpdate() const override { return false; }
  void Start() override;

  void Btn_OpenColorPicker(bool status);
  void OpenColorPicker(bool status);
  void CloseColorPicker();
  void SelectNewColor();
  bool IsOpen() const;
};
