/*
 * Keeps two brush previews in step with the user's choices. lineSettingsButton reads the line tool
 * and the current colour anew after each colour change and whenever it is enabled.
 * SetExampleLineTexture is handed its width and source object by its callers and holds the tint to
 * restore.
 */
#include "colour/LineSettingsButton.h"

#include "canvas/DrawerMain.h"
#include "canvas/LineDrawer.h"
#include "platform/GameObject.h"
#include "platform/Sprite.h"
#include "platform/Transform.h"
#include "platform/ui/Image.h"

void lineSettingsButton::Awake() {
  DrawerMain::afterColorChange.Add([this] { ChangeColor(); }, this);
}

void lineSettingsButton::OnEnable() { ChangeColor(); }

void lineSettingsButton::OnDestroy() { DrawerMain::afterColorChange.Remove(this); }

void lineSettingsButton::ChangeColor() {
  eng::Image* image = exampleImage.get();
  if (!image) return;
  const LineDrawer* line = lineTool.get();
  bool rainbow = line && line->UseRainbow();
  // A white tint leaves the picture's own colours unchanged.
  image->SetColor(rainbow ? eng::Color::White() : DrawerMain::Instance()->CurColor());
  if (!line) return;
  if (rainbow) {
    if (rainbowPicture) image->SetSprite(rainbowPicture);
    return;
  }
  // A brush without a picture keeps the sprite shown before; only the tint has changed.
  auto found = brushPictures.find(line->Material());
  if (found != brushPictures.end()) image->SetSprite(found->second);
}

void lineSettingsButton::setImage(std::shared_ptr<eng::Sprite> exampleSprite) {
  if (eng::Image* image = exampleImage.get()) image->SetSprite(std::move(exampleSprite));
}

void SetExampleLineTexture::setLineWidth(float width) {
  eng::Transform* t = transform();
  t->SetSizeWithCurrentAnchors(false, width);
}

void SetExampleLineTexture::setTexture(const eng::GameObject* srcObject) {
  auto* example = GetComponent<eng::Image>();
  const eng::Image* source = srcObject ? srcObject->GetComponent<eng::Image>() : nullptr;
  if (!example || !source) return;
  example->SetSprite(source->sprite());
  const eng::Color white = eng::Color::White();
  if (srcObject->name() == RAINBOW_CHOICE) {
    // Choosing rainbow twice must not store white: a blue tint is saved the first time, and the
    // second call finds white and keeps the blue.
    if (example->color() != white) prevColor = example->color();
    example->SetColor(white);
  } else if (example->color() == white) {
    example->SetColor(prevColor);
  }
}
