// The UI event system's settings shared with the scene behaviours; the pointer event dispatch
// itself lives with the UI toolkit.
#pragma once

namespace eng {

class EventSystem {
 public:
  // Pixels a pointer must move before a press becomes a drag.
  static int dragThreshold() { return dragThreshold_; }
  static void SetDragThreshold(int pixels) { dragThreshold_ = pixels; }
  static constexpr int kDefaultDragThreshold = 10;

 private:
  static inline int dragThreshold_ = kDefaultDragThreshold;
};

}  // namespace eng
