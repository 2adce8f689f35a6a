// A tiny screen with a main camera looking at it one world unit per pixel, and helpers that place
// solid-colour sprites, for the compositor's pixel tests.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/SpriteRenderer.h"

namespace compositor_test {

using eng::Color;
using eng::Color32;
using eng::GameObject;
using eng::Vec3;

// Member order matters here: the engine is built first, then the scene it creates, then the
// camera, because MakeCamera places its object in `scene`. GoogleTest builds a new fixture for
// each test, so nothing a test changes carries over to the next.
class CompositorFixture : public ::testing::Test {
 protected:
  static constexpr int W = 16;
  static constexpr int H = 16;

  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  eng::Scene& scene = engine.CreateScene("Test");
  eng::Camera* camera = MakeCamera();

  eng::Camera* MakeCamera() {
    GameObject* g = GameObject::CreateIn(scene, "Main Camera");
    g->SetTag("MainCamera");
    // Centred at (8, 8) with a half-height of 8, the camera sees world 0 to 16 on both axes of the
    // square screen. World (3, 5) is therefore the bottom-left corner of pixel (3, 5), and tests
    // can use one set of numbers for both.
    g->transform()->SetLocalPosition({W / 2.0f, H / 2.0f, -10});
    auto* c = g->AddComponent<eng::Camera>();
    c->SetOrthographicSize(H / 2.0f);
    c->SetBackgroundColor(Color::White());
    return c;
  }

  static std::shared_ptr<eng::Texture2D> SolidTexture(int w, int h, Color32 c,
                                                      eng::TextureFormat format = eng::TextureFormat::RGBA32) {
    auto t = eng::Texture2D::Create(w, h, format);
    t->Fill(c);
    t->filterMode = eng::FilterMode::Point;
    t->Apply();
    return t;
  }

  // A sprite whose bottom-left corner sits at (x, y) in world units (pivot at the corner).
  eng::SpriteRenderer* AddSprite(const std::string& name, std::shared_ptr<eng::Texture2D> texture, float x, float y,
                                 eng::Transform* parent = nullptr) {
    // With a parent, x and y are in the parent's local units, so its scale and position apply to
    // them as well.
    GameObject* g = parent ? GameObject::Create(name, parent) : GameObject::CreateIn(scene, name);
    g->transform()->SetLocalPosition({x, y});
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    // The size has to be read before the next statement moves `texture` away and leaves it null.
    eng::Rect rect{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
    r->SetSprite(eng::Sprite::Create(std::move(texture), rect, {0, 0}));
    return r;
  }

  eng::SpriteRenderer* AddSolid(const std::string& name, Color32 c, int w, int h, float x, float y,
                                eng::Transform* parent = nullptr) {
    return AddSprite(name, SolidTexture(w, h, c), x, y, parent);
  }

  // Runs a frame and then reads, while Pixel reads the picture already there. Use Pixel for
  // further looks at the same frame.
  Color32 Frame(int x, int y) {
    engine.Frame(1.0 / 60);
    return engine.compositor().ScreenPixel(x, y);
  }
  Color32 Pixel(int x, int y) { return engine.compositor().ScreenPixel(x, y); }
};

inline constexpr Color32 kWhite{255, 255, 255, 255};
inline constexpr Color32 kBlack{0, 0, 0, 255};
inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kGreen{0, 255, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};

// Channels within `tolerance` of each other.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 1) {
  // Both channels are widened to int so that the difference can go negative: 0 against 255 gives
  // -255, then 255 after abs.
  auto off = [&](uint8_t a, uint8_t b) { return std::abs(int(a) - int(b)) > tolerance; };
  if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) || off(actual.a, expected.a))
    return ::testing::AssertionFailure() << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ", " << int(actual.a) << ") expected (" << int(expected.r) << ", "
                                         << int(expected.g) << ", " << int(expected.b) << ", " << int(expected.a)
                                         << ")";
  return ::testing::AssertionSuccess();
}

}  // namespace compositor_test
