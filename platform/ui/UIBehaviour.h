// The base of the UI components: a layout rectangle on its object and a change stamp the canvas
// reads to know whether it must lay out and draw again. Built on Component and ChangeClock.
#pragma once

#include <cstdint>

#include "platform/Component.h"

namespace eng {

class Canvas;

class UIBehaviour : public Component {
 public:
  // The moment this component last changed what it draws or how it lays out.
  virtual uint64_t changedStamp() const { return changed_; }
  // The canvas that draws this object: the outermost Canvas among its ancestors; null if none.
  Canvas* canvas() const;

  void Awake() override;
  void OnEnable() override { MarkChanged(); }
  void OnDisable() override { MarkChanged(); }
  bool WantsUpdate() const override { return false; }

 protected:
  void MarkChanged();

 private:
  uint64_t changed_ = 1;
};

}  // namespace eng
