// Lines as the user sees them: a ribbon of the asked width along its points in its colour, its
// texture, its caps and joins, and how it follows its object. Rendered through the compositor onto
// a small white screen, one world unit per pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "platform/Camera.h"
#include "platform/Compositor.h"
#include "platform/Engine.h"
#include "platform/Texture.h"
#include "platform/lines/LineRenderer.h"
#include "tests/support/Near.h"

namespace {

using eng::Color;
using eng::Color32;
using eng::GameObject;
using eng::LineJoins;
using eng::LineRenderer;
using eng::Vec2;
using test_support::Near;

constexpr int W = 64;
constexpr int H = 48;
constexpr Color32 kPaper{255, 255, 255, 255};
constexpr Color32 kRed{255, 0, 0, 255};

// Half-disc cap pictures as the brushes have them: x runs away from the line, the height is its width.
std::shared_ptr<eng::Texture2D> HalfDisc(int w, int h) {
  auto t = eng::Texture2D::Create(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Measured from the pixel's centre to the middle of the left edge, where the half disc has
      // its centre.
      float dx = x + 0.5f, dy = y + 0.5f - h / 2.0f;
      // Opacity falls from 1 to 0 over one pixel around the radius. For h = 32 it is 1 at distance
      // 15.5, a half at 16 and 0 at 16.5.
      float a = std::clamp(h / 2.0f - std::sqrt(dx * dx + dy * dy) + 0.5f, 0.0f, 1.0f);
      t->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(std::lround(a * 255))});
    }
  t->Apply();
  return t;
}

class LineDrawTest : public ::testing::Test {
 protected:
  eng::Engine engine{eng::ScreenFacts{W, H, 160, {0, 0, W, H}}};
  eng::Scene& scene = engine.CreateScene("Test");
  // MakeCamera uses scene, and scene uses engine, so these three members must stay in this order.
  eng::Camera* camera = MakeCamera();

  eng::Camera* MakeCamera() {
    GameObject* g = GameObject::CreateIn(scene, "Main Camera");
    g->transform()->SetLocalPosition({W / 2.0f, H / 2.0f, -10});
    auto* c = g->AddComponent<eng::Camera>();
    // Half the screen height, with the camera at the centre: world (0, 0) is then a corner of the
    // screen and the pixel (x, y) covers the world from (x, y) to (x + 1, y + 1).
    c->SetOrthographicSize(H / 2.0f);
    c->SetBackgroundColor(Color::White());
    return c;
  }

  // Makes a line with room for exactly the given points, copies them in and draws to the last one.
  // That builds its shape; pixels change with the next Frame.
  LineRenderer* Line(const std::vector<Vec2>& points, float width, LineJoins joins = LineJoins::Fill,
                     Color color = Color::Black(), eng::Transform* parent = nullptr) {
    LineRenderer* line = LineRenderer::Create("line", static_cast<int>(points.size()), width, joins, parent);
    line->SetColor(color);
    std::copy(points.begin(), points.end(), line->points().begin());
    line->SetDrawEnd(static_cast<int>(points.size()) - 1);
    line->Draw();
    return line;
  }

  Color32 Pixel(int x, int y) { return engine.compositor().ScreenPixel(x, y); }
  // How much of a black line covers the pixel, 0 to 1.
  float Ink(int x, int y) { return 1 - Pixel(x, y).r / 255.0f; }
  // Finds the pixel that holds a world point: (43.4, 20.6) is read at (43, 20).
  float InkAt(Vec2 p) { return Ink(static_cast<int>(std::floor(p.x)), static_cast<int>(std::floor(p.y))); }
  // The sum of partial coverage is the black area in pixels, so a line's width times its length
  // can be checked at any angle without knowing how its edges are smoothed.
  float TotalInk() {
    float sum = 0;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) sum += Ink(x, y);
    return sum;
  }
  void Frame() { engine.Frame(1.0 / 60); }
};

TEST_F(LineDrawTest, RibbonCoversItsPathInItsColourAndLeavesThePaperBeside) {
  Line({{8, 24}, {56, 24}}, 6, LineJoins::Fill, {1, 0, 0, 1});
  Frame();
  for (int x = 9; x <= 54; ++x) {
    // A width of 6 around y = 24 reaches from 21 to 27, which fills pixel rows 21 to 26. Rows 19
    // and 28 are one row clear of the edges, so no smoothing excuses a tint there.
    for (int y = 21; y <= 26; ++y) EXPECT_TRUE(Near(Pixel(x, y), kRed, 2)) << x << ", " << y;
    EXPECT_TRUE(Near(Pixel(x, 19), kPaper, 0)) << x;
    EXPECT_TRUE(Near(Pixel(x, 28), kPaper, 0)) << x;
  }
  EXPECT_TRUE(Near(Pixel(5, 24), kPaper, 0));
  EXPECT_TRUE(Near(Pixel(58, 24), kPaper, 0));
}

TEST_F(LineDrawTest, WidthIsInPixelsAtEveryAngle) {
  struct Case {
    float width;
    float degrees;
  };
  const float length = 36;
  for (Case c : {Case{3, 0}, Case{6.5f, 30}, Case{10, 45}, Case{4, 90}, Case{7, 117}}) {
    float r = c.degrees * 3.14159265f / 180;
    // The line is centred on the screen and reaches 18 units each way, so at 90 degrees it runs
    // from y = 6 to 42 and nothing is cut off the area.
    Vec2 half{std::cos(r) * length / 2, std::sin(r) * length / 2};
    LineRenderer* line = Line({Vec2{32, 24} - half, Vec2{32, 24} + half}, c.width);
    Frame();
    // For example, 3 wide and 36 long must give 108 pixels of ink, within 2 percent.
    EXPECT_NEAR(TotalInk(), c.width * length, 0.02f * c.width * length) << c.width << " wide at " << c.degrees;
    LineRenderer::Destroy(line);
    // Destruction waits for the end of a frame; without this one the old line would add to the
    // next case's ink.
    Frame();
  }
}

float DistanceToPath(Vec2 p, const std::vector<Vec2>& path) {
  float best = 1e9f;
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Vec2 d = path[i + 1] - path[i];
    // Projects the point on the segment and clamps to its ends, so k = 0 is the start and k = 1
    // the end. The small divisor limit avoids dividing by zero when two points coincide.
    float k = std::clamp(Vec2::Dot(p - path[i], d) / std::max(Vec2::Dot(d, d), 1e-12f), 0.0f, 1.0f);
    best = std::min(best, Vec2::Distance(p, path[i] + d * k));
  }
  return best;
}

TEST_F(LineDrawTest, ManyShortSegmentsJoinWithoutSeamsOrGaps) {
  std::vector<Vec2> straight, arc;
  for (int i = 0; i <= 60; ++i) straight.push_back({8 + i * 0.8f, 20.3f + i * 0.1f});
  // The angle runs from 0.2 to 5.48 radians, short of a full turn, so the arc stays open and its
  // ends do not overlap.
  for (int i = 0; i <= 48; ++i) {
    float a = 0.2f + i * 0.11f;
    arc.push_back({32 + 16 * std::cos(a), 24 + 16 * std::sin(a)});
  }
  struct Case {
    const char* name;
    // A reference, so the vectors above have to outlive the cases.
    const std::vector<Vec2>& path;
    LineJoins joins;
  };
  const float width = 6;
  for (const Case& c :
       {Case{"straight, none", straight, LineJoins::None}, Case{"straight, fill", straight, LineJoins::Fill},
        Case{"straight, weld", straight, LineJoins::Weld}, Case{"arc, fill", arc, LineJoins::Fill},
        Case{"arc, weld", arc, LineJoins::Weld}}) {
    LineRenderer* line = Line(c.path, width, c.joins);
    line->SetMaxWeldDistance(2);
    Frame();
    float length = 0;
    for (size_t i = 0; i + 1 < c.path.size(); ++i) length += Vec2::Distance(c.path[i], c.path[i + 1]);
    EXPECT_NEAR(TotalInk(), width * length, 0.025f * width * length) << c.name;
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        Vec2 p{x + 0.5f, y + 0.5f};
        // A pixel away from the sides and from the butt ends.
        bool inside = DistanceToPath(p, c.path) < width / 2 - 1 &&
                      Vec2::Dot(p - c.path[0], c.path[1] - c.path[0]) > 1.5f &&
                      Vec2::Dot(p - c.path.back(), c.path[c.path.size() - 2] - c.path.back()) > 1.5f;
        if (inside) {
          // Two smoothed edges that meet inside a pixel would each cover half of it and together
          // leave a quarter of the paper showing, an ink of 0.75. The limit of 0.98 catches such
          // seams.
          EXPECT_GT(Ink(x, y), 0.98f) << c.name << " at " << x << ", " << y;
        }
      }
    LineRenderer::Destroy(line);
    Frame();
  }
}

TEST_F(LineDrawTest, SegmentColoursBlendAtTheJointWhenSmooth) {
  const Vec2 path[] = {{8, 24}, {32, 24}, {56, 24}};
  const std::vector<Color> colours{{1, 0, 0, 1}, {0, 0, 1, 1}};
  LineRenderer* line = Line({path[0], path[1], path[2]}, 8);
  // Smoothing keeps each segment's own colour at its middle, x = 20 and 44, and blends towards the
  // joint at 32. Halfway there, near x = 26, a quarter of the neighbour is mixed in: 255 * 0.75
  // gives 191 red and 64 blue.
  line->SetColors(colours, true);
  Frame();
  EXPECT_TRUE(Near(Pixel(19, 24), kRed, 3));
  EXPECT_TRUE(Near(Pixel(44, 24), {0, 0, 255, 255}, 3));
  EXPECT_TRUE(Near(Pixel(32, 24), {128, 0, 128, 255}, 8)) << "half of each at the joint";
  EXPECT_TRUE(Near(Pixel(26, 24), {191, 0, 64, 255}, 8)) << "a quarter of the way to the neighbour's colour";

  // Without smoothing the colour switches at the joint itself, so pixels close on either side are
  // already pure.
  line->SetColors(colours, false);
  Frame();
  EXPECT_TRUE(Near(Pixel(30, 24), kRed, 3));
  EXPECT_TRUE(Near(Pixel(33, 24), {0, 0, 255, 255}, 3));
}

TEST_F(LineDrawTest, TextureRepeatsAlongTheLengthAndRunsAcrossTheWidth) {
  // Along: columns 0-3 opaque, 4-7 clear; 4 rows tall on a line 4 wide, so it repeats every 8 pixels.
  auto along = eng::Texture2D::Create(8, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) along->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(x < 4 ? 255 : 0)});
  along->Apply();
  // As long as the screen is wide, so the pattern starts at pixel 0 and fits eight times. Its
  // width of 4 covers rows 22 to 25.
  LineRenderer* line = Line({{0, 24}, {64, 24}}, 4);
  line->SetTexture(along);
  Frame();
  for (int x = 0; x < 64; ++x) {
    bool inked = x % 8 < 4;
    EXPECT_NEAR(Ink(x, 23), inked ? 1 : 0, 0.02f) << x;
    EXPECT_NEAR(Ink(x, 24), inked ? 1 : 0, 0.02f) << x;
  }

  // Across: the top rows of the texture land on the line's left, seen along its direction.
  auto across = eng::Texture2D::Create(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) across->SetPixel32(x, y, {255, 255, 255, static_cast<uint8_t>(y >= 2 ? 255 : 0)});
  across->Apply();
  // No Draw follows the change of texture; the next frame has to show it anyway.
  line->SetTexture(across);
  Frame();
  for (int x = 2; x < 62; ++x) {
    // The line runs towards greater x, so its left is towards greater y: row 25 takes the opaque
    // half and row 22 the clear one. Rows 23 and 24, where the halves meet, are not checked.
    EXPECT_NEAR(Ink(x, 25), 1, 0.02f) << x;
    EXPECT_NEAR(Ink(x, 22), 0, 0.02f) << x;
  }
}

TEST_F(LineDrawTest, EndCapsMakeATapARoundDot) {
  // One picture is given and the other is null, yet the checks below want ink in every direction:
  // the single picture has to serve both ends.
  eng::RegisterEndCap("test-round", nullptr, HalfDisc(16, 32));
  const float radius = 10;
  // The tiny length gives the line a direction, which a single repeated point would lack, while
  // adding next to no area.
  LineRenderer* dot = Line({{32 - 0.001f, 24}, {32, 24}}, 2 * radius);
  Frame();
  EXPECT_LT(TotalInk(), 2 * radius) << "without caps a tap is a sliver";

  dot->SetEndCap("test-round");
  Frame();
  // The area of a full disc of radius 10, about 314 pixels, within 4 percent.
  EXPECT_NEAR(TotalInk(), 3.14159f * radius * radius, 0.04f * 3.14159f * radius * radius);
  // Sixteen directions, 22.5 degrees apart, each tested at 7.5 and 11.5 from the centre: an area
  // that is right but not round would fail here.
  for (int k = 0; k < 16; ++k) {
    float a = k * 3.14159265f / 8;
    Vec2 direction{std::cos(a), std::sin(a)};
    EXPECT_GT(InkAt(Vec2{32, 24} + direction * (radius - 2.5f)), 0.9f) << "inside, towards " << k * 22.5 << " degrees";
    EXPECT_LT(InkAt(Vec2{32, 24} + direction * (radius + 1.5f)), 0.05f)
        << "outside, towards " << k * 22.5 << " degrees";
  }
}

struct JoinCase {
  const char* name;
  LineJoins joins;
  // How far the welded edges may reach to meet. The half width is 4, so at a right angle each
  // outer edge must be extended by 4: a limit of 8 allows the corner, while 2 makes the joint
  // round.
  float maxWeld;
  Vec2 after;    // the point after the turn at (40, 24), coming from (10, 24)
  bool mitered;  // whether the outer corner is squared off
};

void PrintTo(const JoinCase& c, std::ostream* os) { *os << c.name; }

// LineDrawTest is already a test fixture, so the parameter comes from WithParamInterface and not
// from a second fixture base.
class LineJoinTest : public LineDrawTest, public ::testing::WithParamInterface<JoinCase> {};

TEST_P(LineJoinTest, SharpTurnHasNoGapAndNoSpikeBeyondTheWeldBound) {
  const JoinCase& c = GetParam();
  const Vec2 joint{40, 24};
  const float h = 4;
  LineRenderer* line = Line({{10, 24}, joint, c.after}, 2 * h, c.joins);
  line->SetMaxWeldDistance(c.maxWeld);
  Frame();
  // The outer side of the turn: ahead of the first segment and away from the second.
  Vec2 in{1, 0}, out = (c.after - joint) / Vec2::Distance(c.after, joint);
  // For the turn from (1, 0) to (0, 1) this is (1, -1) scaled to length 1, the outer corner's
  // direction. For a turn straight back it is (1, 0). It needs a real turn: going straight on
  // would divide by zero.
  Vec2 outward = (in - out) / (in - out).Length();
  // Nine directions, fanned out to 45 degrees on both sides of outward, each checked at 2.4 from
  // the joint, well inside the half width of 4.
  for (float k = -1; k <= 1; k += 0.25f) {
    Vec2 towards = Vec2{outward.x - k * outward.y, outward.y + k * outward.x};
    towards = towards / towards.Length();
    EXPECT_GT(InkAt(joint + towards * (0.6f * h)), 0.95f) << "no gap, towards " << towards.x << ", " << towards.y;
  }
  // An outer edge starts h to the side of the joint and may run on by at most maxWeld, so its tip
  // is at most hypot(h, maxWeld) away. For a weld limit of 3 that is 5, and the margin for
  // smoothing makes it 6.5.
  float bound = std::hypot(h, c.maxWeld) + 1.5f;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      Vec2 p{x + 0.5f, y + 0.5f};
      // Looks just at the outer side, past the end of the first segment and behind the start of
      // the second, where the ribbons themselves have no ink.
      if (Vec2::Dot(p - joint, in) > 0 && Vec2::Dot(p - joint, out) < 0 && Vec2::Distance(p, joint) > bound) {
        EXPECT_LT(Ink(x, y), 0.02f) << "no spike at " << x << ", " << y;
      }
    }
  if (c.after.x == joint.x) {
    // Reads the pixel (43, 20). It lies within the squared corner that ends at (44, 20), but its
    // nearest point to the joint is 4.24 away, outside a rounding of radius 4.
    EXPECT_NEAR(InkAt(joint + (in - out) * (0.85f * h)), c.mitered ? 1 : 0, 0.1f) << "the outer corner";
  }
}

const JoinCase kJoinCases[] = {
    {"FillRoundsARightAngle", LineJoins::Fill, 0, {40, 44}, false},
    {"WeldMitersARightAngle", LineJoins::Weld, 8, {40, 44}, true},
    {"WeldTooFarRoundsARightAngle", LineJoins::Weld, 2, {40, 44}, false},
    {"FillAtAHairpin", LineJoins::Fill, 0, {14, 34}, false},
    {"WeldAtAHairpinFallsBackToFill", LineJoins::Weld, 3, {14, 34}, false},
    {"FillTurningRightBack", LineJoins::Fill, 0, {12, 24}, false},
    {"WeldTurningRightBack", LineJoins::Weld, 3, {12, 24}, false},
};

INSTANTIATE_TEST_SUITE_P(Joins, LineJoinTest, ::testing::ValuesIn(kJoinCases),
                         [](const ::testing::TestParamInfo<JoinCase>& p) { return std::string(p.param.name); });

TEST_F(LineDrawTest, ReparentingKeepsTheWorldPlacementAndAParentScaleScalesTheLine) {
  LineRenderer* line = Line({{20, 20}, {44, 20}}, 4);
  Frame();
  const float before = TotalInk();
  GameObject* page = GameObject::CreateIn(scene, "page");
  page->transform()->SetLocalPosition({32, 24});
  // The true asks to keep the world placement: the line must not shift by the page's (32, 24), so
  // the ink and the pixel below stay the same.
  line->transform()->SetParent(page->transform(), true);
  Frame();
  EXPECT_NEAR(TotalInk(), before, 0.01f * before);
  EXPECT_NEAR(Ink(30, 19), 1, 0.02f);

  page->transform()->SetLocalScale({2, 2, 1});  // about (32, 24): the line now runs from (8, 16) to (56, 16), 8 wide
  Frame();
  // Length and width both double, so the area grows fourfold, from 96 to 384 pixels.
  EXPECT_NEAR(TotalInk(), 4 * before, 0.02f * 4 * before);
  // Eight wide around y = 16 fills rows 12 to 19: row 13 is inside, row 21 outside, and x = 6 lies
  // before the start at 8.
  EXPECT_NEAR(Ink(10, 13), 1, 0.02f);
  EXPECT_NEAR(Ink(10, 18), 1, 0.02f);
  EXPECT_NEAR(Ink(10, 21), 0, 0.02f);
  EXPECT_NEAR(Ink(6, 16), 0, 0.02f);
}

TEST_F(LineDrawTest, PointsAndWidthAreInWorldUnitsWhenDrawnUnderAScaledParent) {
  GameObject* page = GameObject::CreateIn(scene, "page");
  page->transform()->SetLocalPosition({10, 5});
  page->transform()->SetLocalScale({2, 2, 1});
  // Unlike scaling the parent afterwards, drawing under a parent already scaled must leave the
  // line as asked: 24 long and 4 wide, in rows 28 to 31, not doubled or shifted.
  Line({{20, 30}, {44, 30}}, 4, LineJoins::Fill, Color::Black(), page->transform());
  Frame();
  EXPECT_NEAR(TotalInk(), 4 * 24, 0.02f * 4 * 24);
  EXPECT_NEAR(Ink(22, 28), 1, 0.02f);
  EXPECT_NEAR(Ink(22, 31), 1, 0.02f);
  EXPECT_NEAR(Ink(22, 33), 0, 0.02f);
}

TEST_F(LineDrawTest, OnlyTheTailIsRemeshedWhenAskedTheRestIsKept) {
  for (int tail : {0, 2}) {
    LineRenderer* line = Line({{8, 24}, {20, 24}, {32, 24}, {44, 24}, {56, 24}}, 4);
    line->SetEndPointsUpdate(tail);
    // Both ends move, but with a tail of 2 the mesh of the first segment is kept, so its pixel at
    // (12, 24) stays inked. A tail of 0 meshes everything again and that place goes blank.
    line->points()[0] = {8, 40};
    line->points()[4] = {56, 40};
    line->Draw();
    Frame();
    EXPECT_NEAR(Ink(12, 24), tail ? 1 : 0, 0.02f) << "the head as first meshed, tail " << tail;
    // The last segment now runs from (44, 24) to (56, 40), and (50, 32) is its middle.
    EXPECT_NEAR(InkAt({50, 32}), 1, 0.1f) << "the new tail, tail " << tail;
    LineRenderer::Destroy(line);
    Frame();
  }
}

TEST_F(LineDrawTest, PointsThatCannotBeDrawnAreLeftOutAndTheRestIsDrawn) {
  const float nan = std::nanf("");
  // The two bad points sit in the middle, so there is good line on either side that still has to
  // appear.
  LineRenderer* line = Line({{8, 24}, {20, 24}, {nan, 24}, {1e30f, -1e30f}, {32, 24}, {44, 24}}, 4);
  Frame();
  EXPECT_NEAR(Ink(12, 24), 1, 0.02f);
  EXPECT_NEAR(Ink(40, 24), 1, 0.02f);
  eng::Rect bounds;
  ASSERT_TRUE(line->LocalBounds(bounds));
  // The good points span 36 units. A huge point let into the bounds would make them enormous even
  // if it were not drawn.
  EXPECT_LT(bounds.width, 50);
  // A width that is NaN or negative is ignored and the former 4 stays in force.
  line->SetWidth(nan);
  line->SetWidth(-3);
  EXPECT_EQ(line->width(), 4);
}

TEST_F(LineDrawTest, DestroyingOneOrAListRemovesTheirObjectsAtTheFrameEnd) {
  LineRenderer* a = LineRenderer::Create("MyLine-0", 2, 4, LineJoins::Weld);
  LineRenderer* b = LineRenderer::Create("MyLine-1", 2, 4, LineJoins::Weld);
  LineRenderer* c = LineRenderer::Create("MyLine-2", 2, 4, LineJoins::Weld);
  ASSERT_NE(GameObject::Find("MyLine-1"), nullptr);
  EXPECT_EQ(GameObject::Find("MyLine-1")->GetComponent<LineRenderer>(), b);
  for (LineRenderer* l : {a, b, c}) {
    l->SetColor(Color::Black());
    l->points() = {{10, 10}, {50, 30}};
    l->SetDrawEnd(1);
    l->Draw();
  }
  Frame();
  ASSERT_GT(TotalInk(), 100);
  // Holds the whole object, as destroying a line is meant to remove its object and not just the
  // component.
  eng::Ref<GameObject> first = a->gameObject();
  LineRenderer::Destroy(a);
  EXPECT_TRUE(first) << "kept until the frame ends";
  EXPECT_EQ(GameObject::Find("MyLine-0"), nullptr);
  Frame();
  EXPECT_FALSE(first);
  LineRenderer::Destroy({b, c});
  Frame();
  EXPECT_EQ(GameObject::Find("MyLine-1"), nullptr);
  EXPECT_EQ(GameObject::Find("MyLine-2"), nullptr);
  // The objects went at the end of the previous frame, so one more is drawn to check a screen made
  // without them.
  Frame();
  EXPECT_EQ(TotalInk(), 0);
}

}  // namespace
