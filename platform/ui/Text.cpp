/*
 * Lays text out with Pango, rasterises it at screen resolution and draws the picture tinted.
 * Caret, character and hit queries use a layout in local units, drawing uses one at the current
 * pixel scale, and preferred sizes use a third that ignores auto-sizing. Each is handed the
 * current text, style and box before use, so setters only store values and mark the change. The
 * raster is kept until its layout, pass count or pixel size differs.
 */
#include "platform/ui/Text.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RenderContext.h"
#include "platform/Texture.h"
#include "platform/ui/SurfaceTexture.h"

namespace eng {

namespace {

constexpr float kScaleEpsilon = 1e-3f;

float Pixels(int pangoUnits) { return static_cast<float>(pangoUnits) / PANGO_SCALE; }

int RasterSide(float localSize, float scale) {
  // Rounds up so that no part is cut off, less a small tolerance so that float noise such as
  // 100.0004 does not add a pixel.
  return std::max(1, static_cast<int>(std::ceil(localSize * scale - kScaleEpsilon)));
}

std::shared_ptr<Texture2D> Rasterise(TextLayout& layout, int width, int height) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  // Cairo returns an error surface rather than null, for instance for a size it refuses, and that
  // one must be destroyed too.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
    Log::Warning("Text: no picture of " + std::to_string(width) + " x " + std::to_string(height) + " pixels.");
    cairo_surface_destroy(surface);
    return nullptr;
  }
  cairo_t* cr = cairo_create(surface);
  layout.Draw(cr, 0, 0);
  cairo_destroy(cr);
  auto texture = TextureFromSurface(surface);
  cairo_surface_destroy(surface);
  return texture;
}

}  // namespace

Text::Text() = default;

Text::~Text() = default;

void Text::SetText(std::string_view text) {
  if (text == text_) return;
  text_ = std::string(text);
  MarkChanged();
}

void Text::SetStyle(const TextStyle& style) {
  if (style == style_) return;
  style_ = style;
  MarkChanged();
}

void Text::SetFontSize(float size) {
  TextStyle s = style_;
  s.size = size;
  SetStyle(s);
}

TextStyle Text::LayoutStyle(float scale) const {
  TextStyle s = style_;
  // Without an outline the glyphs are drawn white and tinted, so colour changes cost no new layout.
  Color c = color();
  // With an outline the text colour goes into the picture, since one tint would colour the outline
  // as well. Alpha stays out of it and comes with the tint in Draw.
  s.color = s.outlineWidth > 0 ? Color(c.r, c.g, c.b, 1) : Color::White();
  s.size *= scale;
  s.outlineWidth *= scale;
  s.minSize *= scale;
  s.maxSize *= scale;
  return s;
}

TextLayout& Text::LocalLayout() {
  Rect rect = transform()->rect();
  layout_.SetText(text_);
  layout_.SetStyle(LayoutStyle(1));
  layout_.SetBoxSize({rect.width, rect.height});
  return layout_;
}

TextLayout& Text::LayoutAtScale(float scale, Vec2 box) {
  // Near scale 1 the local layout serves for drawing too. At other scales a second layout keeps
  // caret queries and drawing from resizing each other's.
  if (std::fabs(scale - 1) < kScaleEpsilon) return LocalLayout();
  if (!scaled_) scaled_ = std::make_unique<TextLayout>();
  scaled_->SetText(text_);
  scaled_->SetStyle(LayoutStyle(scale));
  scaled_->SetBoxSize(box * scale);
  return *scaled_;
}

const TextExtents& Text::Measure() { return LocalLayout().Measure(); }

// Layout coordinates (Pango units from the layout's origin) to local units.
Vec2 Text::ToLocal(TextLayout& layout, int pangoX, int pangoY) {
  PangoRectangle logical;
  pango_layout_get_extents(layout.pangoLayout(), nullptr, &logical);
  const TextExtents& e = layout.Measure();
  // The two extents describe the same text, so their difference is where Pango's origin lies
  // within the box.
  Vec2 origin{e.logical.x - Pixels(logical.x), e.logical.y - Pixels(logical.y)};
  Rect rect = transform()->rect();
  // Pango's y grows downwards and local y upwards: with the top at 50, an origin of 10 and 5 units
  // down, the result is 35.
  return {rect.x + origin.x + Pixels(pangoX), rect.yMax() - origin.y - Pixels(pangoY)};
}

Rect Text::CaretRect(size_t index) {
  TextLayout& layout = LocalLayout();
  // Indices are UTF-8 byte offsets; one past the end gives the caret after the last character.
  index = std::min(index, layout.text().size());
  PangoRectangle strong;
  pango_layout_get_cursor_pos(layout.pangoLayout(), static_cast<int>(index), &strong, nullptr);
  Vec2 top = ToLocal(layout, strong.x, strong.y);
  float height = Pixels(strong.height);
  return {top.x, top.y - height, 0, height};
}

std::vector<Rect> Text::CharacterRects(size_t begin, size_t end) {
  TextLayout& layout = LocalLayout();
  const std::string& s = layout.text();
  end = std::min(end, s.size());
  std::vector<Rect> out;
  for (size_t i = begin; i < end;) {
    PangoRectangle pos;
    pango_layout_index_to_pos(layout.pangoLayout(), static_cast<int>(i), &pos);
    // Pango gives right-to-left characters a negative width, so the edges are put in order.
    int x0 = std::min(pos.x, pos.x + pos.width), x1 = std::max(pos.x, pos.x + pos.width);
    Vec2 a = ToLocal(layout, x0, pos.y), b = ToLocal(layout, x1, pos.y + pos.height);
    Rect r{a.x, b.y, b.x - a.x, a.y - b.y};
    // Neighbours on one line join into one box.
    if (!out.empty() && out.back().y == r.y && out.back().height == r.height && std::fabs(out.back().xMax() - r.x) < 0.5f)
      out.back().width = r.xMax() - out.back().x;
    else out.push_back(r);
    // Steps over a whole UTF-8 character, so `begin` must lie on a character boundary.
    i = static_cast<size_t>(g_utf8_next_char(s.data() + i) - s.data());
  }
  return out;
}

size_t Text::IndexAt(Vec2 local) {
  TextLayout& layout = LocalLayout();
  Vec2 origin = ToLocal(layout, 0, 0);
  int index = 0, trailing = 0;
  pango_layout_xy_to_index(layout.pangoLayout(), static_cast<int>((local.x - origin.x) * PANGO_SCALE),
                           static_cast<int>((origin.y - local.y) * PANGO_SCALE), &index, &trailing);
  const std::string& s = layout.text();
  const char* p = s.data() + std::min(static_cast<size_t>(index), s.size());
  // Pango returns the start of the character hit, and a trailing count above zero when the point
  // is in its far half; stepping over that many puts the index after it.
  for (int t = 0; t < trailing && p < s.data() + s.size(); ++t) p = g_utf8_next_char(p);
  return static_cast<size_t>(p - s.data());
}

void Text::Draw(RenderContext& context, float groupAlpha) {
  Rect rect = transform()->rect();
  if (text_.empty() || rect.width <= 0 || rect.height <= 0) return;
  Color tint = DrawColor(groupAlpha);
  if (tint.a <= 0) return;
  // The raster already holds the text colour here, so only the state tint and the alpha are
  // applied.
  if (style_.outlineWidth > 0) tint = {stateTint().r, stateTint().g, stateTint().b, tint.a};
  float scale = PixelScale(context.matrix());
  if (scale <= 0) return;
  TextLayout& layout = LayoutAtScale(scale, {rect.width, rect.height});
  int w = RasterSide(rect.width, scale), h = RasterSide(rect.height, scale);
  // Measured before the pass count is read, because that count stands for text, style and box in
  // the test below.
  layout.Measure();
  if (!raster_ || rasterLayout_ != &layout || rasterPasses_ != layout.layoutPasses() || rasterSize_ != Vec2Int{w, h}) {
    raster_ = Rasterise(layout, w, h);
    rasterLayout_ = &layout;
    rasterPasses_ = layout.layoutPasses();
    rasterSize_ = {w, h};
  }
  if (!raster_) return;
  // The whole pixels are turned back into local units so that one texel covers one screen pixel. A
  // width of 33.3 at scale 1.5 takes 50 pixels, drawn 33.33 wide; the excess falls to the right
  // and below.
  float lw = w / scale, lh = h / scale;
  context.DrawTexture(*raster_, {0, 0, static_cast<float>(w), static_cast<float>(h)},
                      {rect.x, rect.yMax() - lh, lw, lh}, tint);
}

float Text::preferredWidth() const {
  if (!measure_) measure_ = std::make_unique<TextLayout>();
  TextStyle s = style_;
  // Auto-sizing would fit the font to a box, whereas the preferred size must come from the style's
  // own font size.
  s.autoSize = false;
  measure_->SetText(text_);
  measure_->SetStyle(s);
  measure_->SetBoxSize({0, 0});
  return measure_->Measure().logical.width;
}

float Text::preferredHeight() const {
  if (!measure_) measure_ = std::make_unique<TextLayout>();
  TextStyle s = style_;
  s.autoSize = false;
  measure_->SetText(text_);
  measure_->SetStyle(s);
  // Only the width is passed on, so the height follows from the rectangle's present width and is
  // out of date once that changes.
  measure_->SetBoxSize({transform()->rect().width, 0});
  return measure_->Measure().logical.height;
}

}  // namespace eng
