/*
 * Builds the horizontally scrolling stamp row and gives the stamp manager what it needs to fill
 * it: the content panel, the scroll view, the bar's height and a function that makes one button.
 * Build itself makes no buttons; the function does, with the scroll view and stamp drawer it
 * captured. The drawer is read from the manager during the build, so the manager's stampDrawer has
 * to be set before Build runs.
 */
#include "scenes/StampBar.h"

#include <memory>

#include "decorations/StampDrawer.h"
#include "decorations/StampManager.h"
#include "decorations/StampSelectionButton.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "scenes/CanvasUi.h"
#include "scenes/Style.h"

using eng::GameObject;
using eng::Transform;
using eng::Vec2;
using namespace canvas_ui;

namespace {

constexpr float kButton = style::SELECT_BAR_ITEM;
// Leaves 8 units free on either side of the picture: 144 - 2 * 8 = 128.
constexpr float kPicture = kButton - 2 * style::SPACE_XS;
constexpr float kDeceleration = 0.135f;

GameObject* BarButton(Transform* panel, const std::shared_ptr<eng::Sprite>& sprite, eng::Ref<eng::ScrollRect> scroll,
                      eng::Ref<StampDrawer> drawer) {
  GameObject* button = Place("StampButton", panel, {0, 0.5f}, {0.5f, 0.5f}, {}, {kButton, kButton});
  auto* size = button->AddComponent<eng::LayoutElement>();
  size->SetPreferredWidth(kButton);
  size->SetPreferredHeight(kButton);
  Panel(button, style::SURFACE, style::RADIUS_SWATCH);
  GameObject* pictureObject = Place("Picture", button->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {kPicture, kPicture});
  auto* picture = pictureObject->AddComponent<eng::Image>();
  picture->SetSprite(sprite);
  picture->SetPreserveAspect(true);
  // The picture covers most of the button, so it must let taps through to the button's own panel.
  picture->SetRaycastTarget(false);
  button->AddComponent<eng::Button>();
  auto* selection = button->AddComponent<StampSelectionButton>();
  selection->scrollRect = scroll;
  selection->stampDrawer = drawer;
  // Handed back inactive: the caller has to activate the button before it shows.
  button->SetActive(false);
  return button;
}

}  // namespace

GameObject* StampBar::Build(Transform* bottom, float y, StampManager& manager) {
  GameObject* bar = Place("StampBar", bottom, {0.5f, 0}, {0.5f, 0}, {0, y}, {0, style::SELECT_BAR_HEIGHT});
  bar->transform()->SetAnchors({0, 0}, {1, 0});
  Panel(bar, style::SURFACE_MUTED);

  GameObject* view = Fill("StampScrollView", bar->transform());
  // Draws nothing but stays a raycast target, so a drag that starts between two buttons still
  // reaches the scroll view.
  Panel(view, eng::Color::Clear());
  view->AddComponent<eng::RectMask2D>();
  auto* scroll = view->AddComponent<eng::ScrollRect>();
  scroll->vertical = false;
  scroll->decelerationRate = kDeceleration;

  GameObject* content = Place("StampsPanel", view->transform(), {0, 0}, {0, 0.5f}, {}, {});
  content->transform()->SetAnchors({0, 0}, {0, 1});
  auto* layout = content->AddComponent<eng::HorizontalLayoutGroup>();
  layout->SetPadding({style::BAR_PADDING_X, style::BAR_PADDING_X, 0, 0});
  layout->SetSpacing(style::SPACE_XS);
  layout->SetChildForceExpand(false, false);
  layout->SetChildAlignment(eng::TextAnchor::MiddleLeft);
  scroll->SetContent(content->transform());

  // Held as Refs because the template function stays in the manager after Build has returned.
  eng::Ref<eng::ScrollRect> scrollRef = scroll;
  eng::Ref<StampDrawer> drawer = manager.stampDrawer;
  manager.stampsPanel = content;
  manager.stampsScroll = scroll;
  manager.barHeight = style::SELECT_BAR_HEIGHT;
  manager.barButtonTemplate = [scrollRef, drawer](Transform* panel, const std::shared_ptr<eng::Sprite>& sprite) {
    return BarButton(panel, sprite, scrollRef, drawer);
  };
  return bar;
}
