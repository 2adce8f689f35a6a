#include "scenes/MainScene.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteRenderer.h"
#include "platform/TextRaster.h"
#include "platform/Texture.h"
#include "scenes/SceneValues.h"

namespace {

using namespace SceneValues;

constexpr int kGradientTexels = 256;

uint8_t Unpremultiply(uint32_t channel, uint32_t alpha) {
  return static_cast<uint8_t>(alpha ? std::min<uint32_t>(255, (channel * 255 + alpha / 2) / alpha) : 0);
}

// Paints with Cairo into a straight-alpha RGBA32 texture (rows from the bottom).
std::shared_ptr<eng::Texture2D> Paint(int width, int height, const std::function<void(cairo_t*)>& draw) {
  std::shared_ptr<eng::Texture2D> texture = eng::Texture2D::Create(width, height);
  if (!texture) return nullptr;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  draw(cr);
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  const uint8_t* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int row = 0; row < height; ++row) {
    const auto* src = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(row) * stride);
    uint8_t* dst = texture->RawData() + static_cast<size_t>(height - 1 - row) * texture->RowBytes();
    for (int x = 0; x < width; ++x) {
      uint32_t p = src[x], a = p >> 24;
      dst[4 * x + 0] = Unpremultiply((p >> 16) & 0xFF, a);
      dst[4 * x + 1] = Unpremultiply((p >> 8) & 0xFF, a);
      dst[4 * x + 2] = Unpremultiply(p & 0xFF, a);
      dst[4 * x + 3] = static_cast<uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  texture->Apply();
  return texture;
}

void SetColour(cairo_t* cr, const eng::Color& c, double alpha = 1) { cairo_set_source_rgba(cr, c.r, c.g, c.b, alpha); }

void FillAndStroke(cairo_t* cr, const eng::Color* fill, double lineWidth) {
  if (fill) {
    SetColour(cr, *fill);
    cairo_fill_preserve(cr);
  }
  SetColour(cr, ORNAMENT_LINE);
  cairo_set_line_width(cr, lineWidth);
  cairo_stroke(cr);
}

// A pointed petal along `angle` from radius r0 to r1.
void PetalPath(cairo_t* cr, double angle, double r0, double r1, double halfWidth) {
  cairo_save(cr);
  cairo_rotate(cr, angle);
  double length = r1 - r0;
  cairo_move_to(cr, r0, 0);
  cairo_curve_to(cr, r0 + length * 0.2, halfWidth, r0 + length * 0.7, halfWidth, r1, 0);
  cairo_curve_to(cr, r0 + length * 0.7, -halfWidth, r0 + length * 0.2, -halfWidth, r0, 0);
  cairo_close_path(cr);
  cairo_restore(cr);
}

struct PetalRing {
  int count;
  double r0, r1, halfWidth;  // of the ornament's radius
  const eng::Color* fills[2];
};

void DrawOrnament(cairo_t* cr, int diameter) {
  const double radius = diameter / 2.0 * 0.96;
  const double line = diameter * ORNAMENT_LINE_WIDTH;
  const eng::Color white = eng::Color::White();
  const double turn = 2 * std::numbers::pi;
  cairo_translate(cr, diameter / 2.0, diameter / 2.0);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);

  for (int i = 0; i < 32; ++i) {
    double a = turn * i / 32;
    cairo_new_sub_path(cr);
    cairo_arc(cr, std::cos(a) * radius * 0.95, std::sin(a) * radius * 0.95, radius * 0.045, 0, turn);
    FillAndStroke(cr, i % 2 ? &ORNAMENT_CORAL : &white, line);
  }
  const PetalRing rings[] = {
      {16, 0.50, 0.88, 0.15, {&ORNAMENT_LAVENDER, &white}},
      {12, 0.24, 0.58, 0.13, {&ORNAMENT_TEAL, &ORNAMENT_GOLD}},
      {8, 0.10, 0.32, 0.09, {&ORNAMENT_CORAL, &ORNAMENT_CORAL}},
  };
  for (const PetalRing& ring : rings) {
    cairo_arc(cr, 0, 0, radius * ring.r0, 0, turn);
    FillAndStroke(cr, &white, line);
    for (int i = 0; i < ring.count; ++i) {
      PetalPath(cr, turn * (i + 0.5 * (ring.count == 12)) / ring.count, radius * ring.r0, radius * ring.r1,
                radius * ring.halfWidth);
      FillAndStroke(cr, ring.fills[i % 2], line);
    }
  }
  for (int i = 0; i < 16; ++i) {
    double a = turn * (i + 0.5) / 16;
    cairo_arc(cr, std::cos(a) * radius * 0.78, std::sin(a) * radius * 0.78, radius * 0.02, 0, turn);
    SetColour(cr, ORNAMENT_LINE);
    cairo_fill(cr);
  }
  cairo_arc(cr, 0, 0, radius * 0.11, 0, turn);
  FillAndStroke(cr, &ORNAMENT_GOLD, line);
  cairo_arc(cr, 0, 0, radius * 0.035, 0, turn);
  SetColour(cr, ORNAMENT_LINE);
  cairo_fill(cr);
}

std::shared_ptr<eng::Texture2D> MakeBackground() {
  return Paint(2, kGradientTexels, [](cairo_t* cr) {
    cairo_pattern_t* gradient = cairo_pattern_create_linear(0, 0, 0, kGradientTexels);
    cairo_pattern_add_color_stop_rgb(gradient, 0, BACKGROUND_TOP.r, BACKGROUND_TOP.g, BACKGROUND_TOP.b);
    cairo_pattern_add_color_stop_rgb(gradient, 1, BACKGROUND_BOTTOM.r, BACKGROUND_BOTTOM.g, BACKGROUND_BOTTOM.b);
    cairo_set_source(cr, gradient);
    cairo_paint(cr);
    cairo_pattern_destroy(gradient);
  });
}

// Text rendered no wider than `maxWidth` pixels.
std::shared_ptr<eng::Texture2D> FittedText(const char* text, eng::TextRasterStyle style, float maxWidth) {
  eng::Vec2Int size = eng::TextRaster::Measure(text, style);
  if (size.x > maxWidth) style.pixelSize *= maxWidth / static_cast<float>(size.x);
  return eng::TextRaster::Render(text, style);
}

eng::SpriteRenderer* AddSpriteObject(eng::Transform* parent, const char* name, int order) {
  eng::GameObject* object = eng::GameObject::Create(name, parent);
  auto* renderer = object->AddComponent<eng::SpriteRenderer>();
  renderer->SetSortingLayerName("Background");
  renderer->SetSortingOrder(order);
  return renderer;
}

void ShowTexture(eng::SpriteRenderer* renderer, std::shared_ptr<eng::Texture2D> texture) {
  renderer->SetSprite(texture ? eng::Sprite::Create(std::move(texture)) : nullptr);
}

// Calls Fit() at start and whenever the screen changes size.
class ScreenFitted : public eng::Component {
 public:
  void Start() override {
    eng::Engine::Current()->screenChanged.Add([this] { Fit(eng::Engine::Current()->screen()); }, this);
    Fit(eng::Engine::Current()->screen());
  }
  void OnDestroy() override { eng::Engine::Current()->screenChanged.Remove(this); }
  bool WantsUpdate() const override { return false; }

 protected:
  virtual void Fit(const eng::ScreenFacts& screen) = 0;
};

// The main camera sees the whole screen, one world unit a pixel, origin bottom-left.
class MainCameraFit : public ScreenFitted {
 protected:
  void Fit(const eng::ScreenFacts& screen) override {
    transform()->SetPosition({screen.width / 2.0f, screen.height / 2.0f, -10});
    GetComponent<eng::Camera>()->SetOrthographicSize(screen.height / 2.0f);
  }
};

// The placeholder screen: background gradient, ornament, title and subtitle, laid out for the screen.
class PlaceholderScreen : public ScreenFitted {
 public:
  void Awake() override {
    background_ = AddSpriteObject(transform(), "Background", 0);
    ShowTexture(background_, MakeBackground());
    ornament_ = AddSpriteObject(transform(), "Ornament", 1);
    title_ = AddSpriteObject(transform(), "Title", 2);
    subtitle_ = AddSpriteObject(transform(), "Subtitle", 2);
  }

 protected:
  void Fit(const eng::ScreenFacts& screen) override {
    float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
    background_->transform()->SetPosition({w / 2, h / 2, 0});
    background_->transform()->SetLocalScale({w / 2, h / kGradientTexels, 1});

    int diameter = std::max(1, static_cast<int>(std::min(ORNAMENT_DIAMETER * w, ORNAMENT_MAX_DIAMETER * h)));
    ShowTexture(ornament_, Paint(diameter, diameter, [diameter](cairo_t* cr) { DrawOrnament(cr, diameter); }));
    ornament_->transform()->SetPosition({std::round(w / 2), std::round(h * ORNAMENT_CENTRE_Y), 0});

    ShowTexture(title_, FittedText(TITLE_TEXT, {TITLE_FONT, TITLE_SIZE * h, true, TITLE_COLOUR}, TITLE_MAX_WIDTH * w));
    title_->transform()->SetPosition({std::round(w / 2), std::round(h * TITLE_CENTRE_Y), 0});
    ShowTexture(subtitle_, FittedText(SUBTITLE_TEXT, {SUBTITLE_FONT, SUBTITLE_SIZE * h, false, SUBTITLE_COLOUR},
                                      TITLE_MAX_WIDTH * w));
    subtitle_->transform()->SetPosition({std::round(w / 2), std::round(h * (TITLE_CENTRE_Y - SUBTITLE_GAP)), 0});
  }

 private:
  eng::SpriteRenderer* background_ = nullptr;
  eng::SpriteRenderer* ornament_ = nullptr;
  eng::SpriteRenderer* title_ = nullptr;
  eng::SpriteRenderer* subtitle_ = nullptr;
};

}  // namespace

void MainScene::Register() { eng::SceneManager::Register(MAIN_SCENE_NAME, Build); }

void MainScene::Build(eng::Scene& scene) {
  eng::GameObject* cameraObject = eng::GameObject::CreateIn(scene, "Main Camera");
  cameraObject->SetTag(MAIN_CAMERA_TAG);
  auto* camera = cameraObject->AddComponent<eng::Camera>();
  camera->SetBackgroundColor(BACKGROUND_TOP);
  cameraObject->AddComponent<MainCameraFit>();

  eng::GameObject::CreateIn(scene, "Placeholder Screen")->AddComponent<PlaceholderScreen>();
}
