// A screen button of the index (home, gallery, ...): highlighted while the user is on the screen it
// stands for, following the screen manager's screen name. It tints its background (or swaps
// sprites when they are set) and its text.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"

namespace eng {
class Image;
class Sprite;
class Text;
}  // namespace eng
// The screen manager's (session/WindowManager.h).
enum class ScreenName : int32_t;

class IndexButtons : public eng::Component {
 public:
  // Scene values.
  eng::Image* _Background = nullptr;
  eng::Color _UnselectedColor = eng::Color::White();
  eng::Color _SelectedColor = eng::Color::White();
  // Used in place of the tint when set.
  std::shared_ptr<eng::Sprite> _UnselectedImage, _SelectedImage;
  ScreenName screenName{};
  eng::Text* _ButtonText = nullptr;
  eng::Color _UnselectedTextColor = eng::Color::Black();
  eng::Color _SelectedTextColor = eng::Color::Black();

  bool WantsUpdate() const override { return false; }
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  void OnScreenNameChange(ScreenName name);
  bool Selected() const { return selected_; }

 private:
  void Show(bool selected);

  bool selected_ = false;
};
