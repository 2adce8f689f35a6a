// Layout sizes. A LayoutSource reports the minimum, preferred and flexible sizes of its object
// (texts, images, layout groups); a LayoutElement overrides them for its object. A LayoutController
// sets rectangles (layout groups set their children, a content size fitter its own object).
// LayoutUtility combines what an object's sources report. Built on Transform layout rectangles.
#pragma once

#include "platform/ui/UIBehaviour.h"

namespace eng {

class LayoutSource {
 public:
  virtual ~LayoutSource() = default;
  // Called children first, horizontal before vertical, so a source may read its children's sizes.
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // Negative sizes count as "not set".
  virtual float minWidth() const { return 0; }
  virtual float preferredWidth() const { return 0; }
  virtual float flexibleWidth() const { return -1; }
  virtual float minHeight() const { return 0; }
  virtual float preferredHeight() const { return 0; }
  virtual float flexibleHeight() const { return -1; }
  // Among an object's sources the highest priority that sets a size wins; equal ones take the largest.
  virtual int layoutPriority() const { return 0; }
};

class LayoutController {
 public:
  virtual ~LayoutController() = default;
  // Called parents first, after the horizontal (or vertical) sizes have been calculated.
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
  // A controller of its own rectangle (a fitter) runs before the ones that place children.
  virtual bool controlsSelf() const { return false; }
};

class LayoutElement : public UIBehaviour, public LayoutSource {
 public:
  // An ignored element is left alone by the layout group it is in.
  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool value);
  void SetMinWidth(float v) { Set(minWidth_, v); }
  void SetMinHeight(float v) { Set(minHeight_, v); }
  void SetPreferredWidth(float v) { Set(preferredWidth_, v); }
  void SetPreferredHeight(float v) { Set(preferredHeight_, v); }
  void SetFlexibleWidth(float v) { Set(flexibleWidth_, v); }
  void SetFlexibleHeight(float v) { Set(flexibleHeight_, v); }
  void SetLayoutPriority(int priority);

  float minWidth() const override { return minWidth_; }
  float preferredWidth() const override { return preferredWidth_; }
  float flexibleWidth() const override { return flexibleWidth_; }
  float minHeight() const override { return minHeight_; }
  float preferredHeight() const override { return preferredHeight_; }
  float flexibleHeight() const override { return flexibleHeight_; }
  int layoutPriority() const override { return priority_; }

 private:
  void Set(float& field, float value);
  bool ignoreLayout_ = false;
  float minWidth_ = -1, minHeight_ = -1;
  float preferredWidth_ = -1, preferredHeight_ = -1;
  float flexibleWidth_ = -1, flexibleHeight_ = -1;
  int priority_ = 1;
};

class LayoutUtility {
 public:
  // Axis 0 is horizontal, 1 vertical. The preferred size is never below the minimum.
  static float GetMinSize(const Transform& rect, int axis);
  static float GetPreferredSize(const Transform& rect, int axis);
  static float GetFlexibleSize(const Transform& rect, int axis);
  // Whether a layout group leaves this child alone (a LayoutElement says ignoreLayout).
  static bool IgnoresLayout(const Transform& rect);
};

}  // namespace eng
