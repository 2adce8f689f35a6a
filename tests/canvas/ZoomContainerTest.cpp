/*
 * Checks the limits that hold while a drawing is zoomed and panned: the factor stays between its
 * minimum and maximum, and the drawing keeps covering the area it fills when zoomed out. Finger
 * positions are handed straight to the zoom container. A pinch has to set its start positions
 * before the zoom steps, and a pan its start position before the drag, since movement is measured
 * from them. A released pan glides on by itself as frames run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/canvas/CanvasSceneFixture.h"

namespace canvas_test {
namespace {

class ZoomTest : public CanvasScene {
 protected:
  ZoomTest() {
    StartDispatcher();
    WriteRingPage("ring");
    Open("ring");
    zoom = ZoomContainer::Instance();
  }

  // Pinches about the viewport's centre from `from` to `to` pixels apart, shifted by `shift` at the end.
  void Pinch(float from, float to, Vec2 shift = {}) {
    Vec2 centre{540, 1072};
    zoom->SetZooming(true);
    zoom->SetStartMultitouchValues(centre - Vec2{from / 2, 0}, centre + Vec2{from / 2, 0});
    constexpr int steps = 10;
    // Starts at 1 so that the last step has t = 1 and the fingers end exactly `to` apart with the
    // full shift. Pinch(200, 300) passes 210, 220 and so on up to 300.
    for (int i = 1; i <= steps; ++i) {
      float t = static_cast<float>(i) / steps;
      float d = from + (to - from) * t;
      Vec2 mid = centre + shift * t;
      zoom->Zoom(mid - Vec2{d / 2, 0}, mid + Vec2{d / 2, 0});
    }
  }

  std::array<eng::Vec3, 4> Corners() const { return zoom->transform()->GetWorldCorners(); }
  const std::array<eng::Vec3, 4>& ZoomedOut() const {
    return Coloring::Instance()->CurrentDrawing()->DrawingWorldSpaceCornersZoomedOut;
  }
  // The zoomed-out area lies inside the drawing.
  ::testing::AssertionResult CoversZoomedOutArea() const {
    auto c = Corners();
    const auto& z = ZoomedOut();
    constexpr float e = 0.01f;
    // Corner 0 holds the smallest x and y and corner 2 the largest, so these two describe the
    // whole rectangle. The slack `e` absorbs rounding where the edges coincide.
    if (c[0].x <= z[0].x + e && c[2].x >= z[2].x - e && c[0].y <= z[0].y + e && c[2].y >= z[2].y - e)
      return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "drawing x " << c[0].x << ".." << c[2].x << " y " << c[0].y << ".." << c[2].y
                                         << " area x " << z[0].x << ".." << z[2].x << " y " << z[0].y << ".." << z[2].y;
  }

  ZoomContainer* zoom = nullptr;
};

TEST_F(ZoomTest, APageFitsTheViewportAtTheMinimumAndMayZoomFourMore) {
  // The 200-pixel page gets a 220 x 288 canvas on the 1080 x 1408 viewport.
  EXPECT_EQ(Coloring::Instance()->CurrentDrawing()->DrawingSizeInt, (eng::Vec2Int{220, 288}));
  // The tighter side decides: 1080 / 220 is about 4.909 and 1408 / 288 about 4.889, so the height
  // sets the minimum, and the maximum is about 8.889.
  EXPECT_NEAR(ZoomContainer::MinZoomFactor, 1408.0f / 288, 1e-4);
  EXPECT_NEAR(ZoomContainer::MaxZoomFactor, ZoomContainer::MinZoomFactor + 4, 1e-4);
  EXPECT_NEAR(zoom->CurrentZoomFactor().x, ZoomContainer::MinZoomFactor, 1e-4);
}

TEST_F(ZoomTest, ACanvasTwiceTheViewportGetsHalfAndFourAndAHalf) {
  GameObject* reference = GameObject::CreateIn(scene, "Reference");
  reference->transform()->MakeRect();
  // Twice the viewport on both sides, so either side gives 0.5, and the maximum is 0.5 + 4.
  reference->transform()->SetSizeDelta({2 * 1080, 2 * 1408});
  zoom->SetMinZoomFactor(reference->transform());
  EXPECT_FLOAT_EQ(ZoomContainer::MinZoomFactor, 0.5f);
  EXPECT_FLOAT_EQ(ZoomContainer::MaxZoomFactor, 4.5f);
  EXPECT_FLOAT_EQ(zoom->CurrentZoomFactor().x, 0.5f);
}

TEST_F(ZoomTest, PinchingOutZoomsAboutTheFingersWithinTheArea) {
  float start = zoom->CurrentZoomFactor().x;
  // The factor grows by 300 / 200 = 1.5, from about 4.889 to 7.333, which is still under the
  // maximum of 8.889.
  Pinch(200, 300);
  EXPECT_NEAR(zoom->CurrentZoomFactor().x, start * 1.5f, 1e-3);
  // The fingers pinched about the viewport's centre, so the centre stays put.
  EXPECT_NEAR(zoom->transform()->position().x, 540, 0.5f);
  EXPECT_NEAR(zoom->transform()->position().y, 1072, 0.5f);
  EXPECT_TRUE(CoversZoomedOutArea());
}

TEST_F(ZoomTest, PinchingBeyondTheMaximumKeepsItAndMovesTheDrawingWithTheFingers) {
  // Ten times the distance asks for a factor of about 48.9, far over the maximum, so the factor
  // stops there.
  Pinch(100, 1000);
  EXPECT_FLOAT_EQ(zoom->CurrentZoomFactor().x, ZoomContainer::MaxZoomFactor);
  EXPECT_TRUE(zoom->PanOnly());
  eng::Vec3 before = zoom->transform()->position();
  // The fingers spread further while the factor cannot grow, so only the shift of their midpoint
  // is left to move the drawing.
  Pinch(1000, 1200, {-120, 80});
  EXPECT_FLOAT_EQ(zoom->CurrentZoomFactor().x, ZoomContainer::MaxZoomFactor);
  EXPECT_NEAR(zoom->transform()->position().x - before.x, -120, 1);
  EXPECT_NEAR(zoom->transform()->position().y - before.y, 80, 1);
}

TEST_F(ZoomTest, PinchingBelowTheMinimumKeepsTheDrawingOnItsZoomedOutArea) {
  // Asks for a quarter of the minimum factor and a shift as well. At the minimum the drawing just
  // covers its zoomed-out area, so any shift would open a gap and has to be dropped.
  Pinch(600, 150, {200, -300});
  EXPECT_FLOAT_EQ(zoom->CurrentZoomFactor().x, ZoomContainer::MinZoomFactor);
  auto c = Corners();
  const auto& z = ZoomedOut();
  EXPECT_NEAR(c[0].x, z[0].x, 0.01f);
  EXPECT_NEAR(c[0].y, z[0].y, 0.01f);
}

TEST_F(ZoomTest, ThePanNeverOpensAGapAtAnyEdge) {
  Pinch(200, 600);
  // Each push is far longer than the drawing can follow. The position is not reset in between, so
  // every push after the first starts from where the one before it stopped.
  for (Vec2 push : {Vec2{5000, 0}, Vec2{-5000, 0}, Vec2{0, 5000}, Vec2{0, -5000}, Vec2{3000, 3000}}) {
    zoom->SetStartDragingPosition({540, 1072});
    zoom->HandleSingleFingerDraging(Vec2{540, 1072} + push);
    EXPECT_TRUE(CoversZoomedOutArea()) << "push " << push.x << ", " << push.y;
  }
}

TEST_F(ZoomTest, AReleasedPanGlidesOnWithDecayingSteps) {
  // Zooms in to the maximum, which leaves the drawing room to glide about 30 without meeting an
  // edge that would cut the steps short.
  Pinch(200, 1000);
  // Clears any push left by the pinch, so that the glide comes from the pan alone.
  zoom->ResetPush();
  // A pan whose last step moved the drawing by 10, then the finger lifts.
  zoom->SetStartDragingPosition({540, 1072});
  zoom->HandleSingleFingerDraging({550, 1072});
  zoom->EnablePush();
  std::vector<float> steps;
  for (int frame = 0; frame < 10; ++frame) {
    float x = zoom->transform()->localPosition().x;
    Frames(1);
    steps.push_back(zoom->transform()->localPosition().x - x);
  }
  // Each step is 0.68 of the one before: 10, 6.8, 4.624 and so on. After 0.672 the next would be
  // about 0.457, which is small enough for the glide to end, so the last two frames do not move.
  const float expected[] = {10, 6.8f, 4.624f, 3.144f, 2.138f, 1.454f, 0.989f, 0.672f, 0, 0};
  for (int i = 0; i < 10; ++i) EXPECT_NEAR(steps[i], expected[i], 0.01f) << "frame " << i;
  EXPECT_FALSE(zoom->HasPushed());
}

}  // namespace
}  // namespace canvas_test
