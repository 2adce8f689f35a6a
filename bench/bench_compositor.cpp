// Compositor frame times at 1080 x 1920 over a colouring-page scene: a full-screen Alpha8 line-art
// sprite tinted black, a full-screen RGB picture, 300 sprites of 50 to 200 pixels at scales 1 and 2
// with alpha tints and 100 rotated sprites. Frames: (a) every sprite changed, (b) only the camera
// moved and scaled as in a pinch, (b') only the zoom container holding every sprite moved and scaled,
// (c) nothing changed, and a frame in which one sprite changed; each with 1 and 2 compositor threads. The
// blitter paths are measured alone too, next to Cairo drawing the same thing.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/RenderContext.h"
#include "platform/SpriteRenderer.h"

namespace {

constexpr int kWidth = 1080;
constexpr int kHeight = 1920;
constexpr int kSmallSprites = 300;
constexpr int kRotatedSprites = 100;

// A colour gradient under a checkerboard of 16-pixel squares in the blue channel. Pixels are
// written as three packed bytes, so the pointer moves on by 3 and rows follow each other without
// padding.
std::shared_ptr<eng::Texture2D> PictureTexture(int w, int h) {
  auto t = eng::Texture2D::Create(w, h, eng::TextureFormat::RGB24);
  uint8_t* p = t->RawData();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x, p += 3) {
      p[0] = static_cast<uint8_t>(x * 255 / w);
      p[1] = static_cast<uint8_t>(y * 255 / h);
      p[2] = static_cast<uint8_t>(((x / 16 + y / 16) & 1) ? 200 : 90);
    }
  }
  t->Apply();
  return t;
}

// Rings and spokes about the centre, three pixels wide with soft edges, like a mandala outline.
std::shared_ptr<eng::Texture2D> LineArtTexture(int w, int h) {
  auto t = eng::Texture2D::Create(w, h, eng::TextureFormat::Alpha8);
  uint8_t* p = t->RawData();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      double dx = x - w / 2.0, dy = y - h / 2.0;
      double r = std::sqrt(dx * dx + dy * dy), angle = std::atan2(dy, dx);
      // `ring` runs from 0 to 30 within each 60 pixels of radius, and the distance to 28 is zero
      // at remainders 2 and 58. That gives circles at radius 2, 58, 62, 118, 122 and so on, in
      // pairs 4 pixels apart.
      double ring = std::fabs(std::fmod(r, 60.0) - 30.0);
      // The angle is measured in steps of 15 degrees, which makes 24 spokes. The distance to the
      // nearest one, a fraction of a step, is multiplied by the arc length of a step at this
      // radius, so spokes keep the same width in pixels all the way out.
      double spoke = std::fabs(std::remainder(angle * 12 / 3.14159265, 1.0)) * r * 3.14159265 / 12;
      double d = std::min(std::fabs(ring - 28), spoke);
      // Full coverage up to 1.5 pixels from a line's middle, none from 2.5, and a linear ramp
      // between: a distance of 2 gives 0.5, stored as 127.
      p[static_cast<size_t>(y) * w + x] = static_cast<uint8_t>(std::clamp(2.5 - d, 0.0, 1.0) * 255);
    }
  }
  t->Apply();
  return t;
}

// A soft-edged disc with a colour pattern.
std::shared_ptr<eng::Texture2D> StampTexture(int size, std::mt19937& rng) {
  auto t = eng::Texture2D::Create(size, size, eng::TextureFormat::RGBA32);
  std::uniform_int_distribution<int> channel(0, 255);
  // Takes three numbers from the caller's generator, so each stamp made changes the random values
  // that follow it.
  uint8_t base[3] = {static_cast<uint8_t>(channel(rng)), static_cast<uint8_t>(channel(rng)),
                     static_cast<uint8_t>(channel(rng))};
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      double dx = x - size / 2.0 + 0.5, dy = y - size / 2.0 + 0.5;
      // Distance inside the rim, cut to 0..1, so alpha falls off over one pixel. The 0.5 in dx and
      // dy measures from pixel centres, which keeps the disc symmetric.
      double a = std::clamp(size / 2.0 - std::sqrt(dx * dx + dy * dy), 0.0, 1.0);
      // Diagonal bands along x + y, 8 pixels wide. The stripe is applied with XOR, which cannot
      // overflow a byte: a base of 200 becomes 224 in a striped band.
      uint8_t stripe = ((x + y) / 8) & 1 ? 40 : 0;
      t->SetPixel32(x, y, {static_cast<uint8_t>(base[0] ^ stripe), base[1], static_cast<uint8_t>(base[2] ^ stripe),
                           static_cast<uint8_t>(a * 255)});
    }
  }
  t->Apply();
  return t;
}

// A scene of 402 sprites with the ways the benchmarks change it between frames. A benchmark builds
// one before its loop, then alternates a change with Engine::Frame. `engine` must stay the first
// member, because `scene` is made from it.
struct PageScene {
  eng::Engine engine{eng::ScreenFacts{kWidth, kHeight, 160, {0, 0, kWidth, kHeight}}};
  eng::Scene& scene = engine.CreateScene("Bench");
  eng::Camera* camera = nullptr;
  eng::GameObject* zoom = nullptr;  // holds every sprite when the scene is built under a container
  // sprites, tints and positions run in parallel, filled by Add. Indexes 0 and 1 are the
  // full-screen sprites, 2 to 301 the upright stamps and 302 to 401 the rotated ones;
  // ChangeEverySprite relies on the first two places.
  std::vector<eng::SpriteRenderer*> sprites;
  std::vector<eng::Color> tints;
  std::vector<eng::Vec3> positions;
  double spritePixels = 0;  // screen pixels covered by all sprites, counting overlaps
  int frame = 0;

  explicit PageScene(int threads, bool underContainer = false) {
    engine.compositor().SetThreadCount(threads);
    // Must come before the first Add, which picks the parent by whether `zoom` is set.
    if (underContainer) zoom = eng::GameObject::CreateIn(scene, "zoom");
    eng::GameObject* cam = eng::GameObject::CreateIn(scene, "Main Camera");
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalPosition({kWidth / 2.0f, kHeight / 2.0f, -10});
    camera = cam->AddComponent<eng::Camera>();
    // The orthographic size is half the visible height. With 960 and the camera at the centre of
    // the screen, one world unit is one pixel and the view runs from 0 to 1080 and 0 to 1920.
    camera->SetOrthographicSize(kHeight / 2.0f);
    camera->SetBackgroundColor(eng::Color::White());

    // The fixed seed gives each run the same stamps, places and tints, so that runs with one and
    // two threads draw the same scene.
    std::mt19937 rng(7);
    Add(PictureTexture(kWidth, kHeight), {kWidth / 2.0f, kHeight / 2.0f}, 0, 1, eng::Color::White(), "ColoringPage", 0);
    Add(LineArtTexture(kWidth, kHeight), {kWidth / 2.0f, kHeight / 2.0f}, 0, 1, eng::Color::Black(), "ColoringPage", 1);
    std::vector<std::shared_ptr<eng::Texture2D>> stamps;
    std::uniform_int_distribution<int> size(50, 200);
    // The 400 stamp sprites share these 40 textures, ten sprites to a texture.
    for (int i = 0; i < 40; ++i) stamps.push_back(StampTexture(size(rng), rng));
    std::uniform_real_distribution<float> x(0, kWidth), y(0, kHeight), unit(0, 1), angle(0, 360);
    // Upright stamps alternate between scale 1 and 2, rotated ones stay at 1. Tint alpha lies
    // between 0.5 and 1, and the loop index is the sorting order, so later stamps lie over earlier
    // ones.
    for (int i = 0; i < kSmallSprites + kRotatedSprites; ++i) {
      bool rotated = i >= kSmallSprites;
      eng::Color tint{unit(rng), unit(rng), unit(rng), 0.5f + 0.5f * unit(rng)};
      Add(stamps[static_cast<size_t>(i) % stamps.size()], {x(rng), y(rng)}, rotated ? angle(rng) : 0,
          rotated ? 1.0f : static_cast<float>(1 + i % 2), tint, "Stamps", i);
    }
    // Draws the scene once here, so the work of a first frame is not in the timed loop and the
    // frames there follow one already drawn.
    engine.Frame(1.0 / 60);
  }

  void Add(std::shared_ptr<eng::Texture2D> texture, eng::Vec2 at, float rotation, float scale, eng::Color tint,
           const char* layer, int order) {
    eng::GameObject* g = zoom ? eng::GameObject::Create("sprite", zoom->transform()) : eng::GameObject::CreateIn(scene, "sprite");
    g->transform()->SetLocalPosition(at);
    g->transform()->SetLocalRotation(rotation);
    g->transform()->SetLocalScale({scale, scale, 1});
    auto* r = g->AddComponent<eng::SpriteRenderer>();
    r->SetSprite(eng::Sprite::Create(std::move(texture)));
    r->SetColor(tint);
    r->SetSortingLayerName(layer);
    r->SetSortingOrder(order);
    // Area grows with the square of the scale: a 100 x 100 stamp at scale 2 adds 40,000. Parts
    // that lie beyond the screen's edge are counted as well.
    spritePixels += static_cast<double>(r->sprite()->texture()->width()) * r->sprite()->texture()->height() * scale * scale;
    sprites.push_back(r);
    tints.push_back(tint);
    // The resting position. ChangeEverySprite offsets from this value and not from the current
    // one, so the sprites do not drift over many iterations.
    positions.push_back(g->transform()->localPosition());
  }

  // Every sprite gets a new tint and the small ones move by a fraction of a pixel.
  void ChangeEverySprite() {
    ++frame;
    // Odd frames shift by +0.25 with red at 0.9 of its value, even frames by -0.25 with the first
    // tint. A quarter pixel puts the sprites off the positions they had in the frame before.
    float shift = frame % 2 ? 0.25f : -0.25f;
    for (size_t i = 0; i < sprites.size(); ++i) {
      eng::Color t = tints[i];
      t.r = frame % 2 ? t.r * 0.9f : t.r;
      sprites[i]->SetColor(t);
      // The two full-screen sprites keep their place and only have their colour set.
      if (i >= 2) sprites[i]->transform()->SetLocalPosition(positions[i] + eng::Vec3{shift, shift, 0});
    }
  }

  // The camera pans and zooms between 1 and 1.3 times, as during a pinch.
  void Pinch() {
    float t = PinchStep();
    // A smaller orthographic size shows less of the world, so dividing by the zoom enlarges it. At
    // t = 1 the size is 960 / 1.3, about 738, and the camera stands 40 units right and 25 down
    // from the centre.
    camera->SetOrthographicSize(kHeight / 2.0f / (1.0f + 0.3f * t));
    camera->transform()->SetLocalPosition({kWidth / 2.0f + 40 * t, kHeight / 2.0f - 25 * t, -10});
  }

  // The same pinch done the way the app zooms: by scaling and moving the container.
  void PinchContainer() {
    // Needs a scene built with underContainer, as `zoom` is null otherwise.
    float t = PinchStep();
    float s = 1.0f + 0.3f * t;
    zoom->transform()->SetLocalScale({s, s, 1});
    // Scaling works from the container's origin, so the second term brings the centre back. At t =
    // 1 the scale is 1.3 and x is -40 - 162 = -202; the middle, 540, lands at 702 - 202 = 500,
    // which is the pan of 40 alone.
    zoom->transform()->SetLocalPosition({-40 * t - kWidth / 2.0f * (s - 1), 25 * t - kHeight / 2.0f * (s - 1)});
  }

  // Steps through 0 to 1 in fifteenths and then jumps back to 0. Two calls in a row never give the
  // same value, so each timed frame has a new view. The first call gives 1/15, as `frame` is
  // raised before use.
  float PinchStep() {
    ++frame;
    return static_cast<float>(frame % 16) / 15.0f;
  }
};

std::string SceneLabel(int threads) {
  return std::to_string(kWidth) + "x" + std::to_string(kHeight) + ", 2 full-screen + " +
         std::to_string(kSmallSprites) + " + " + std::to_string(kRotatedSprites) + " rotated sprites, " +
         std::to_string(threads) + (threads == 1 ? " thread" : " threads");
}

// The argument is the number of compositor threads. The scene is built outside the loop, but
// setting the tints and positions is inside it, so that cost is part of the frame's time.
void BM_FrameEverySpriteChanged(benchmark::State& state) {
  PageScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    s.ChangeEverySprite();
    s.engine.Frame(1.0 / 60);
  }
  state.counters["sprite_px"] = s.spritePixels;
  state.SetLabel("(a) " + SceneLabel(static_cast<int>(state.range(0))));
}

void BM_FrameCameraPinch(benchmark::State& state) {
  PageScene s(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    s.Pinch();
    s.engine.Frame(1.0 / 60);
  }
  state.SetLabel("(b) " + SceneLabel(static_cast<int>(state.range(0))));
}

void BM_FrameContainerPinch(benchmark::State& state) {
  // `true` puts the sprites under the container, which PinchContainer moves.
  PageScene s(static_cast<int>(state.range(0)), true);
  for (auto _ : state) {
    s.PinchContainer();
    s.engine.Frame(1.0 / 60);
  }
  state.SetLabel("(b') " + SceneLabel(static_cast<int>(state.range(0))) + ", all under one container");
}

void BM_FrameOneSpriteChanged(benchmark::State& state) {
  PageScene s(static_cast<int>(state.range(0)), true);
  // Index 100 is an upright stamp at scale 1: the two full-screen sprites come first, so it was
  // made with i = 98.
  eng::SpriteRenderer* one = s.sprites[100];
  for (auto _ : state) {
    // Two tints take turns, so each frame really differs from the last one. Alpha stays at 0.8 and
    // the sprite does not move, which leaves the colour as the only change.
    one->SetColor(++s.frame % 2 ? eng::Color{1, 0.5f, 0.5f, 0.8f} : eng::Color{0.5f, 1, 0.5f, 0.8f});
    s.engine.Frame(1.0 / 60);
  }
  state.SetLabel("one of " + SceneLabel(static_cast<int>(state.range(0))) + " retinted");
}

void BM_FrameNothingChanged(benchmark::State& state) {
  PageScene s(static_cast<int>(state.range(0)));
  // The constructor has already drawn this scene, so the first timed frame too finds nothing new.
  for (auto _ : state) s.engine.Frame(1.0 / 60);
  state.SetLabel("(c) " + SceneLabel(static_cast<int>(state.range(0))));
}

// Wall time is the measure, because CPU time would by default be the main thread's alone and leave
// out work done on compositor threads. No iteration count is set, so the library may call a
// benchmark several times to find one, building a new scene at each call.
BENCHMARK(BM_FrameEverySpriteChanged)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameCameraPinch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameContainerPinch)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameOneSpriteChanged)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FrameNothingChanged)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond)->UseRealTime();

// One full-screen draw of a picture through a matrix, by our blitter and by Cairo.
struct BlitCase {
  const char* name;
  double scale;
  double degrees;
  // Chooses the line art, drawn as a black mask, in place of the RGB picture.
  bool alphaOnly;
};
// The benchmarks' argument is an index into this table, so a case added here also needs a wider
// DenseRange below.
const BlitCase kBlitCases[] = {
    {"copy", 1, 0, false}, {"alpha8 mask", 1, 0, true}, {"bilinear x1.3", 1.3, 0, false}, {"bilinear x2", 2, 0, false},
    {"rotated 30 deg", 1, 30, false}};

// The source, target and matrix of one case, set up the same way for both blitters so that their
// times compare. It owns the Cairo surface and frees it in the destructor.
struct BlitFixture {
  std::shared_ptr<eng::Texture2D> source;
  cairo_surface_t* target = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  eng::Affine2D placement;

  explicit BlitFixture(const BlitCase& c) {
    source = c.alphaOnly ? LineArtTexture(kWidth, kHeight) : PictureTexture(kWidth, kHeight);
    // The result is dropped: the call is made here so that anything the first one has to prepare
    // happens before the timed loop.
    source->Surface();
    // Read from right to left: the picture's centre goes to the origin, is scaled and rotated
    // there, and is moved back, so it stays at (540, 960). At scale 2 the corner (0, 0) lands at
    // (-540, -960), and what falls outside the target is cut off.
    placement = eng::Affine2D::Translation(kWidth / 2.0, kHeight / 2.0) * eng::Affine2D::Rotation(c.degrees) *
                eng::Affine2D::Scaling(c.scale, c.scale) * eng::Affine2D::Translation(-kWidth / 2.0, -kHeight / 2.0);
  }
  ~BlitFixture() { cairo_surface_destroy(target); }
};

void BM_Blit(benchmark::State& state) {
  const BlitCase& c = kBlitCases[state.range(0)];
  BlitFixture f(c);
  for (auto _ : state) {
    // Draws straight into the Cairo surface's memory. The target is not cleared between
    // iterations, so each draw blends over the result of the one before.
    eng::RenderContext context(cairo_image_surface_get_data(f.target), kWidth, kHeight,
                               cairo_image_surface_get_stride(f.target), {0, 0, kWidth, kHeight});
    // DrawTexture maps local y up; flipping keeps the case the same as Cairo's top-down one.
    context.SetMatrix(f.placement * eng::Affine2D{1, 0, 0, -1, 0, static_cast<double>(kHeight)});
    // The same 0.9 opacity and black mask as in BM_BlitCairo; change both together. With 0.9 even
    // the "copy" case has to blend.
    eng::Color tint = c.alphaOnly ? eng::Color::Black() : eng::Color{1, 1, 1, 0.9f};
    context.DrawTexture(*f.source, {0, 0, kWidth, kHeight}, {0, 0, kWidth, kHeight}, tint);
  }
  // The library multiplies this by the iterations and divides by the time. It is the target's
  // size, 2,073,600 pixels a draw, whatever the case covers, so a draw of 2 ms shows as about 1.04
  // billion a second.
  state.counters["px/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::string("ours, ") + c.name + ", " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                 ", 1 thread");
}

void BM_BlitCairo(benchmark::State& state) {
  const BlitCase& c = kBlitCases[state.range(0)];
  BlitFixture f(c);
  cairo_t* cr = cairo_create(f.target);
  for (auto _ : state) {
    // cairo_transform multiplies into the current matrix, so without this pair of save and restore
    // each iteration would add its placement to the last.
    cairo_save(cr);
    cairo_matrix_t m;
    cairo_matrix_init(&m, f.placement.a, f.placement.b, f.placement.c, f.placement.d, f.placement.tx, f.placement.ty);
    cairo_transform(cr, &m);
    cairo_pattern_t* p = cairo_pattern_create_for_surface(f.source->Surface());
    // Set for each case, the plain copy included.
    cairo_pattern_set_filter(p, CAIRO_FILTER_BILINEAR);
    if (c.alphaOnly) {
      cairo_set_source_rgb(cr, 0, 0, 0);
      // Cairo uses only the pattern's alpha here and paints the black source through it, as the
      // black tint does with the Alpha8 texture in BM_Blit.
      cairo_mask(cr, p);
    } else {
      cairo_set_source(cr, p);
      cairo_paint_with_alpha(cr, 0.9);
    }
    // Drops this function's reference only; while the pattern is the context's source, Cairo holds
    // one of its own.
    cairo_pattern_destroy(p);
    cairo_restore(cr);
    // Completes drawing still pending on the surface, so that it is counted in this iteration.
    cairo_surface_flush(f.target);
  }
  cairo_destroy(cr);
  state.counters["px/s"] = benchmark::Counter(static_cast<double>(kWidth) * kHeight, benchmark::Counter::kIsIterationInvariantRate);
  state.SetLabel(std::string("Cairo, ") + c.name + ", " + std::to_string(kWidth) + "x" + std::to_string(kHeight) +
                 ", 1 thread");
}

// DenseRange includes both ends, so 0 to 4 runs the five cases.
BENCHMARK(BM_Blit)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BlitCairo)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
