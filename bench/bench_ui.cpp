// UI frame figures at 1080 x 1920: a full-screen screen-space canvas with a scrolling grid of 30
// picture tiles (rounded cards with soft shadows, a picture, a caption) and a bar of 12 icon
// buttons. "Scrolled" moves the grid one pixel each frame, so the whole UI is drawn again; "idle"
// changes nothing. Each prints the median frame time (engine frame: input, layout, drawing).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/HorizontalOrVerticalLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/SvgImage.h"
#include "platform/ui/Text.h"

namespace {

using eng::Color;
using eng::GameObject;
using eng::Transform;

constexpr int kWidth = 1080, kHeight = 1920;
constexpr int kTiles = 30, kButtons = 12;
constexpr const char* kIcon =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">)"
    R"(<path fill="#ffffff" d="M12 2l2.9 6.9 7.1.6-5.4 4.7 1.6 7-6.2-3.8-6.2 3.8 1.6-7L2 9.5l7.1-.6z"/></svg>)";

// Makes a UI rectangle from anchors, given as fractions of the parent, and offsets in layout units
// from those anchors. With anchors {0, 0} to {1, 0} and offsets {0, 0} to {0, 200} it spans the
// parent's width and is 200 high at its bottom.
GameObject* Rect(const std::string& name, Transform* parent, eng::Vec2 anchorMin, eng::Vec2 anchorMax,
                 eng::Vec2 offsetMin, eng::Vec2 offsetMax) {
  GameObject* g = GameObject::Create(name, parent);
  // Layer 5 is outside the camera's culling mask, which holds bit 0 alone, so the camera does not
  // draw these objects as well.
  g->SetLayer(5);
  g->transform()->MakeRect();
  g->transform()->SetAnchors(anchorMin, anchorMax);
  g->transform()->SetOffsetMin(offsetMin);
  g->transform()->SetOffsetMax(offsetMax);
  return g;
}

// The inset is negated for the upper corner because offsets point right and up: 18 on an 80 x 80
// parent leaves 44 x 44.
GameObject* Filling(const std::string& name, Transform* parent, float inset = 0) {
  return Rect(name, parent, {0, 0}, {1, 1}, {inset, inset}, {-inset, -inset});
}

// A colourful 256 x 256 picture standing in for a page thumbnail.
std::shared_ptr<eng::Sprite> Picture(int seed) {
  // The casts below wrap at 256, so a seed shifts the pattern without clipping it: with seed 3, x
  // = 200 gives 200 + 120 = 320, stored as 64.
  auto texture = eng::Texture2D::Create(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x)
      texture->SetPixel32(x, y, {static_cast<uint8_t>(x + seed * 40), static_cast<uint8_t>(y + seed * 20),
                                 static_cast<uint8_t>((x ^ y) + seed * 10), 255});
  texture->Apply();
  return eng::Sprite::Create(texture);
}

// Builds the whole screen in its constructor and keeps a plain pointer to the grid, which
// RunFrames moves. The objects belong to the engine's scene, so the pointer is good only as long
// as this struct lives.
struct UiScreen {
  eng::Engine engine{eng::ScreenFacts{kWidth, kHeight, 420, {0, 0, kWidth, kHeight}}};
  Transform* content = nullptr;

  UiScreen() {
    eng::Scene& scene = engine.CreateScene("Bench");
    GameObject* cam = GameObject::CreateIn(scene, "Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
    auto* camera = cam->AddComponent<eng::Camera>();
    camera->SetOrthographicSize(kHeight / 2.0f);
    camera->SetBackgroundColor({1.0f, 0.973f, 0.941f});
    camera->SetCullingMask(1u);  // the UI is drawn by its canvas, not by the camera

    GameObject* root = GameObject::CreateIn(scene, "Canvas");
    root->SetLayer(5);
    // The reference height equals the screen height, so one layout unit is one pixel and the sizes
    // below can be read as pixels.
    root->AddComponent<eng::Canvas>()->SetReferenceHeight(kHeight);
    BuildGrid(root->transform());
    BuildBar(root->transform());
    // The first layout and drawing happen here, before any timed frame.
    engine.Frame(1.0 / 60);
  }

  void BuildGrid(Transform* root) {
    // The offsets leave 220 px free below and 200 px above, so the view is 1920 - 420 = 1500 px
    // high.
    GameObject* view = Rect("View", root, {0, 0}, {1, 1}, {0, 220}, {0, -200});
    view->AddComponent<eng::RectMask2D>();
    auto* scroll = view->AddComponent<eng::ScrollRect>();
    scroll->horizontal = false;
    GameObject* grid = Rect("Grid", view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 0});
    // With the pivot on the top edge, the height set below extends the grid downwards from the top
    // of the view.
    grid->transform()->SetPivot({0.5f, 1});
    auto* layout = grid->AddComponent<eng::GridLayoutGroup>();
    layout->SetPadding({18, 18, 18, 18});
    layout->SetCellSize({196, 244});
    layout->SetSpacing({15, 16});
    layout->SetConstraint(eng::GridLayoutGroup::Constraint::FixedColumnCount, 5);
    // 30 tiles in 5 columns make 6 rows: 36 of padding + 1464 of cells + 80 of gaps = 1580, which
    // is 80 more than the view shows. The numbers are written out, so a change of tile count, cell
    // size, spacing or padding must be made here too.
    grid->transform()->SetSizeDelta({0, 36 + 6 * 244 + 5 * 16});
    scroll->SetContent(grid->transform());
    content = grid->transform();
    eng::TextStyle caption;
    caption.fontName = "Lato";
    caption.size = 26;
    caption.alignment = eng::TextAlignment::Center;
    caption.verticalAlignment = eng::TextVerticalAlignment::Middle;
    for (int i = 0; i < kTiles; ++i) {
      // Tiles start with empty offsets, since the grid layout gives them their place and the 196 x
      // 244 cell size.
      GameObject* tile = Rect("Tile", grid->transform(), {0, 1}, {0, 1}, {}, {});
      auto* card = tile->AddComponent<eng::Image>();
      card->SetCornerRadius(18);
      card->SetShadow({Color(0.3f, 0.24f, 0.36f, 0.25f), {0, -4}, 10});
      // The picture keeps 8 px at the sides and top and 52 px at the bottom, 180 x 184 in a cell.
      // The caption takes the strip from 6 to 48 px, so the two do not overlap.
      auto* picture = Rect("Picture", tile->transform(), {0, 0}, {1, 1}, {8, 52}, {-8, -8})->AddComponent<eng::Image>();
      picture->SetSprite(Picture(i));
      picture->SetPreserveAspect(true);
      auto* text = Rect("Caption", tile->transform(), {0, 0}, {1, 0}, {8, 6}, {-8, 48})->AddComponent<eng::Text>();
      text->SetStyle(caption);
      text->SetColor({0.31f, 0.24f, 0.36f});
      text->SetText("Page " + std::to_string(i + 1));
    }
  }

  void BuildBar(Transform* root) {
    GameObject* bar = Rect("Bar", root, {0, 0}, {1, 0}, {0, 0}, {0, 200});
    auto* back = bar->AddComponent<eng::Image>();
    back->SetShadow({Color(0.3f, 0.24f, 0.36f, 0.2f), {0, 2}, 12});
    auto* row = bar->AddComponent<eng::HorizontalLayoutGroup>();
    // Padding of 32 and 11 gaps of 8 leave 960 of the 1080 px for 12 buttons, 80 px for each.
    row->SetPadding({16, 16, 60, 60});
    row->SetSpacing(8);
    for (int i = 0; i < kButtons; ++i) {
      GameObject* button = Rect("Button", bar->transform(), {0, 1}, {0, 1}, {}, {});
      auto* image = button->AddComponent<eng::Image>();
      image->SetColor({0.91f, 0.455f, 0.4f});
      image->SetCornerRadius(20);
      Filling("Icon", button->transform(), 18)->AddComponent<eng::SvgImage>()->SetSvg(kIcon);
    }
  }
};

// Sorts the caller's vector in place. An even count gives the upper of the two middle values, so
// four times yield the third smallest; an empty vector gives 0.
double Median(std::vector<double>& v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

// Each call builds a fresh screen outside the loop. The median comes from a clock around Frame
// alone, while the library's own time also includes moving the grid and storing the result.
void RunFrames(benchmark::State& state, bool scroll, const char* what) {
  UiScreen screen;
  std::vector<double> ms;
  float step = 1;
  for (auto _ : state) {
    if (scroll) {
      eng::Vec2 p = screen.content->anchoredPosition();
      screen.content->SetAnchoredPosition({p.x, p.y + step});
      // The direction flips each time, so the grid swings between two positions 1 px apart: every
      // frame has a change to draw, but the grid never drifts out of view however many iterations
      // run.
      step = -step;
    }
    auto start = std::chrono::steady_clock::now();
    screen.engine.Frame(1.0 / 60);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  double median = Median(ms);
  state.counters["median_ms"] = median;
  state.SetLabel(std::string(what) + ", 1080 x 1920, " + std::to_string(kTiles) + " picture tiles with captions and " +
                 std::to_string(kButtons) + " buttons: median " + std::to_string(median) + " ms a frame");
}

void BM_UiFrameScrolled(benchmark::State& state) { RunFrames(state, true, "UI drawn again (grid scrolled 1 px)"); }
BENCHMARK(BM_UiFrameScrolled)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_UiFrameUnchanged(benchmark::State& state) { RunFrames(state, false, "nothing changed"); }
BENCHMARK(BM_UiFrameUnchanged)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
