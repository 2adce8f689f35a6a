#include "scenes/ColourBarArt.h"

#include <algorithm>
#include <functional>
#include <numbers>
#include <vector>

#include "canvas/LineDrawer.h"
#include "platform/Drawing.h"
#include "platform/Sprite.h"
#include "platform/Texture.h"
#include "scenes/Style.h"

namespace {

constexpr eng::Color kWood = style::Rgb(0xF3D9B1);
constexpr eng::Color kWoodGrain = style::Rgb(0xD9B88A);
constexpr double kHighlightAlpha = 0.28;
constexpr double kShadeAlpha = 0.14;
constexpr double kOutlineAlpha = 0.22;
// Bounds the walk round the rainbow brush's cycle, should it never come back to its start.
constexpr size_t kMaxRainbowColours = 16;

// The rainbow brush's colours in the order it cycles through them, from its first.
std::vector<eng::Color> RainbowColours() {
  std::vector<eng::Color> colours;
  eng::Color c = LineDrawer::NextRainbowColor(eng::Color::Clear());
  while (colours.size() < kMaxRainbowColours && (colours.empty() || c != colours.front())) {
    colours.push_back(c);
    c = LineDrawer::NextRainbowColor(c);
  }
  return colours;
}

// The colours at `t` from 0 (the first) to 1 (the last), blended between neighbours.
eng::Color Blend(const std::vector<eng::Color>& colours, double t) {
  int last = static_cast<int>(colours.size()) - 1;
  if (last < 1) return colours.front();
  double at = std::clamp(t, 0.0, 1.0) * last;
  int i = std::min(static_cast<int>(at), last - 1);
  float f = static_cast<float>(at - i);
  const eng::Color &a = colours[i], &b = colours[i + 1];
  return {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f, 1};
}

std::shared_ptr<eng::Sprite> Draw(const ColourBarArt::PencilSize& size,
                                  const std::function<void(eng::Drawing&)>& paint) {
  eng::Drawing drawing(size.widthPx, size.heightPx);
  paint(drawing);
  std::shared_ptr<eng::Texture2D> texture = drawing.ToTexture();
  return texture ? eng::Sprite::Create(std::move(texture)) : nullptr;
}

// The whole pencil, tip up (y runs down): the cone and the body with rounded lower corners.
void SilhouettePath(eng::Drawing& d, const ColourBarArt::PencilSize& s, double inset) {
  double w = s.widthPx, h = s.heightPx, cone = s.coneHeightPx;
  double radius = w * 0.2;
  d.NewPath();
  d.MoveTo(w / 2, inset);
  d.LineTo(w - inset, cone);
  d.LineTo(w - inset, h - radius);
  d.Arc(w - radius, h - radius, radius - inset, 0, std::numbers::pi / 2);
  d.Arc(radius, h - radius, radius - inset, std::numbers::pi / 2, std::numbers::pi);
  d.LineTo(inset, cone);
  d.ClosePath();
}

// The x of the cone's edge at height y, on the left (side -1) or right (side 1).
double ConeEdge(const ColourBarArt::PencilSize& s, double y, int side) {
  double half = s.widthPx / 2.0 * std::clamp(y / s.coneHeightPx, 0.0, 1.0);
  return s.widthPx / 2.0 + side * half;
}

// The sharpened wood between the lead and the paint, whose edge is scalloped where the paint was cut.
void WoodPath(eng::Drawing& d, const ColourBarArt::PencilSize& s) {
  double w = s.widthPx, tip = s.tipHeightPx, cone = s.coneHeightPx;
  double scallop = (cone - tip) * 0.28;
  d.NewPath();
  d.MoveTo(ConeEdge(s, tip, -1), tip);
  d.LineTo(ConeEdge(s, tip, 1), tip);
  d.LineTo(w, cone);
  for (int i = 3; i > 0; --i) {
    double x0 = w * i / 3.0, x1 = w * (i - 1) / 3.0;
    d.CurveTo(x0 - w / 12, cone - scallop, x1 + w / 12, cone - scallop, x1, cone);
  }
  d.ClosePath();
}

}  // namespace

std::shared_ptr<eng::Sprite> ColourBarArt::PencilBody(const PencilSize& size) {
  return Draw(size, [&](eng::Drawing& d) {
    SilhouettePath(d, size, 0);
    d.SetColor(eng::Color::White());
    d.Fill();
  });
}

// One column of pixels at a time, each the rainbow's colour at its middle.
std::shared_ptr<eng::Sprite> ColourBarArt::RainbowPencilBody(const PencilSize& size) {
  std::vector<eng::Color> rainbow = RainbowColours();
  return Draw(size, [&](eng::Drawing& d) {
    SilhouettePath(d, size, 0);
    d.Clip();
    for (int x = 0; x < size.widthPx; ++x) {
      d.Rectangle(x, 0, 1, size.heightPx);
      d.SetColor(Blend(rainbow, (x + 0.5) / size.widthPx));
      d.Fill();
    }
  });
}

std::shared_ptr<eng::Sprite> ColourBarArt::PencilOverlay(const PencilSize& size) {
  return Draw(size, [&](eng::Drawing& d) {
    double w = size.widthPx, h = size.heightPx, cone = size.coneHeightPx;
    SilhouettePath(d, size, 0);
    d.Clip();

    d.Rectangle(w * 0.14, cone, w * 0.16, h - cone);
    d.SetColor(eng::Color::White(), kHighlightAlpha);
    d.Fill();
    d.Rectangle(w * 0.68, cone, w * 0.32, h - cone);
    d.SetColor(eng::Color::Black(), kShadeAlpha);
    d.Fill();

    WoodPath(d, size);
    d.SetColor(kWood);
    d.FillPreserve();
    d.SetColor(eng::Color::Black(), kShadeAlpha);
    d.SetLineWidth(std::max(1.0, w / 40));
    d.Stroke();
    d.MoveTo(w / 2, size.tipHeightPx);
    d.LineTo(w / 2, cone - (cone - size.tipHeightPx) * 0.3);
    d.SetColor(kWoodGrain);
    d.SetLineWidth(std::max(1.0, w / 24));
    d.Stroke();

    d.ResetClip();
    double line = std::max(1.0, w / 32);
    SilhouettePath(d, size, line / 2);
    d.SetColor(style::TEXT_PRIMARY, kOutlineAlpha);
    d.SetLineWidth(line);
    d.SetRoundJoins();
    d.Stroke();
  });
}
