/*
 * Fits the index screen to the device and the theme. Start lowers the content below the top inset,
 * loads the background and switches the decorations, which may start the boy's tween sequence.
 * That sequence is the state kept between calls: OnEnable plays it, OnDisable pauses it and
 * OnDestroy kills it, and all three allow for there being none.
 */
#include "catalogue/IndexLayout.h"

#include <algorithm>
#include <string>

#include "chrome/SettingsTheme.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/TweenShortcuts.h"
#include "platform/ui/Image.h"

namespace {

void SetShown(eng::GameObject* object, bool shown) {
  if (object) object->SetActive(shown);
}

void PlaceUnder(eng::GameObject* object, eng::Transform* holder) {
  if (object && holder) object->transform()->SetParent(holder, true);
}

// A missing object, a missing Image and an Image without a sprite all count as no picture.
bool HasPicture(eng::GameObject* object) {
  eng::Image* image = object ? object->GetComponent<eng::Image>() : nullptr;
  return image && image->sprite();
}

}  // namespace

// The safe rectangle is measured from the bottom, so the inset is what remains above its upper
// edge. With a screen 2400 high, y 60 and height 2220, that is 120, or 60 in a parent 1200 high.
float IndexLayout::TopSafeAreaInset(float parentHeight) {
  float height = static_cast<float>(eng::Screen::height());
  if (height <= 0) return 0;
  eng::Rect safe = eng::Screen::safeArea();
  float top = std::max(0.0f, height - (safe.y + safe.height));
  return top / height * parentHeight;
}

void IndexLayout::Start() {
  SetSafeArea();
  SetBackground();
  SetDecorations();
}

void IndexLayout::OnEnable() {
  if (boySequence) boySequence->Play();
}

void IndexLayout::OnDisable() {
  if (boySequence) boySequence->Pause();
}

void IndexLayout::OnDestroy() {
  if (boySequence) boySequence->Kill();
  boySequence.reset();
}

void IndexLayout::SetSafeArea() {
  eng::Log::Info("Index: SafeArea");
  if (!indexContainer) return;
  eng::Transform* parent = indexContainer->parent();
  float parentHeight = parent ? parent->rect().height : static_cast<float>(eng::Screen::height());
  float inset = TopSafeAreaInset(parentHeight);
  eng::Log::Info("Index: SafeArea offset: " + std::to_string(inset));
  indexContainer->SetOffsetMax({0, -inset});
  if (!imgSafeArea) return;
  // Width and corner are read after the offset is applied, so they are those of the lowered
  // container; corner 1 is taken as its top left.
  imgSafeArea->SetSizeDelta({indexContainer->rect().width, imgSafeArea->sizeDelta().y});
  eng::Vec3 topLeft = indexContainer->GetWorldCorners()[1];
  imgSafeArea->SetPosition({topLeft.x, topLeft.y, imgSafeArea->position().z});
}

void IndexLayout::SetBackground() {
  if (!imgBackground) return;
  // A missing picture leaves the screen without a background; the loader has logged why.
  std::shared_ptr<eng::Texture2D> picture = eng::Resources::LoadTexture(IMG_BACKGROUND_FILE_NAME);
  if (picture) imgBackground->SetSprite(eng::Sprite::Create(std::move(picture)));
}

void IndexLayout::SetDecorations() {
  bool boyShown = SettingsTheme::useVanesBoy && HasPicture(imgBoy);
  SetShown(imgBoy, boyShown);
  SetShown(imgVanes, SettingsTheme::useVanesBoy && HasPicture(imgVanes));
  SetShown(imgSun, SettingsTheme::useSun);
  SetShown(btnSun, SettingsTheme::useSun);
  SetShown(imgClouds, SettingsTheme::useClouds);
  eng::Transform* holder = SettingsTheme::SunCloudsInFrontOfBackground ? holderSunCloudsFront : holderSunCloudsBack;
  PlaceUnder(imgSun, holder);
  PlaceUnder(btnSun, holder);
  PlaceUnder(imgClouds, holder);
  SetShown(imgSky, SettingsTheme::useSky);
  // boyShown also guarantees that imgBoy is not null, which StartBoySequence relies on when it
  // dereferences it.
  if (boyShown) StartBoySequence();
}

void IndexLayout::StartBoySequence() {
  eng::Transform& boy = *imgBoy->transform();
  float startY = boy.localPosition().y;
  boy.SetLocalPosition({boy.localPosition().x, startY, 0});
  auto up = eng::tweens::LocalMoveY(boy, BOY_TOP_Y, BOY_LEG_SECONDS);
  up->SetEase(eng::Ease::InOutSine);
  auto down = eng::tweens::LocalMoveY(boy, startY, BOY_LEG_SECONDS);
  down->SetEase(eng::Ease::InOutSine);
  // Two seconds up, two held and two down make a cycle of 6 seconds that ends at startY, so the
  // next one begins without a jump.
  boySequence = eng::Sequence::Create();
  boySequence->Append(up).AppendInterval(BOY_LEG_SECONDS).Append(down);
  boySequence->SetLoops(-1);
  boySequence->SetTarget(imgBoy);
}
