// A tiny screen with one screen-space canvas, helpers that place rectangles and images on it by
// their bottom-left corner in screen pixels, and fingers driven through the engine's input, for
// the UI toolkit's tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "tests/support/Gestures.h"
#include "tests/support/Near.h"

namespace ui_test {

using eng::Color;
using eng::Color32;
using eng::GameObject;
using eng::Rect;
using eng::Transform;
using eng::Vec2;

inline constexpr int kUiLayer = 5;

class UiFixture : public ::testing::Test, public test_support::Gestures {
 public:
  static constexpr int W = 40;
  static constexpr int H = 40;

  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  eng::Scene& scene = engine.CreateScene("Test");
  eng::Canvas* canvas = MakeCanvas("Canvas");

  eng::Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* g = GameObject::CreateIn(scene, name);
    g->SetLayer(kUiLayer);
    auto* c = g->AddComponent<eng::Canvas>();
    c->SetSortingOrder(sortingOrder);
    return c;
  }

  // A rectangle whose bottom-left corner sits at (r.x, r.y) of its parent's bottom-left corner.
  static GameObject* MakeRect(const std::string& name, Transform* parent, Rect r) {
    GameObject* g = GameObject::Create(name, parent);
    g->SetLayer(kUiLayer);
    Transform* t = g->transform();
    t->MakeRect();
    t->SetAnchors({0, 0}, {0, 0});
    t->SetPivot({0, 0});
    t->SetSizeDelta({r.width, r.height});
    t->SetAnchoredPosition({r.x, r.y});
    return g;
  }

  static eng::Image* AddImage(const std::string& name, Transform* parent, Rect r, Color color = Color::White()) {
    auto* image = MakeRect(name, parent, r)->AddComponent<eng::Image>();
    image->SetColor(color);
    return image;
  }

  Transform* root() { return canvas->transform(); }

  void Frame() { engine.Frame(1.0 / 60); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  Color32 Pixel(int x, int y) { return engine.compositor().ScreenPixel(x, y); }
};

inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 2) {
  return test_support::Near(actual, expected, tolerance);
}

inline constexpr Color32 kBlack{0, 0, 0, 255};
inline constexpr Color32 kWhite{255, 255, 255, 255};
inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kGreen{0, 255, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};

}  // namespace ui_test
