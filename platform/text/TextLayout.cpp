/*
 * Lays out styled text with Pango, fits and aligns it in a box, and draws it with cairo. The
 * setters only record a change and set `dirty_`; Measure, Draw and pangoLayout first call Update,
 * which does the work once. Update picks the font size, wraps the text, applies the alignment and
 * then computes `offset_`, the shift from layout to box coordinates. Pango aligns lines against
 * each other, while `offset_` places the whole block, so that glyph overhang and outline stay
 * inside the box where they fit.
 */
#include "platform/text/TextLayout.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/Log.h"
#include "platform/text/FontCatalog.h"

namespace eng {

namespace {

constexpr float kMinFontSize = 1;
constexpr float kMaxFontSize = 4000;
constexpr float kAutoSizeStep = 0.25f;  // pixels; finer steps change no visible glyph
// About ten Pango units (1/1024 pixel), so rounding between floats and those units does not make a
// fitting text fail.
constexpr float kFitTolerance = 0.01f;

// One context for every layout: grey antialiasing and no hinting, so that a layout measures the
// same whatever surface it is later drawn on and its size scales smoothly with the font size.
PangoContext* SharedContext() {
  static PangoContext* context = [] {
    PangoContext* c = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(c, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(c, FALSE);
    return c;
  }();
  return context;
}

// Text holding a NUL byte counts as invalid as well. The repaired string can be longer than the
// input, as bad bytes become the three-byte U+FFFD.
std::string ValidUtf8(std::string_view text) {
  if (g_utf8_validate_len(text.data(), text.size(), nullptr)) return std::string(text);
  Log::Warning("Text: invalid UTF-8 replaced.");
  gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
  std::string out(valid);
  g_free(valid);
  return out;
}

Rect ToPixels(const PangoRectangle& r) {
  return {static_cast<float>(r.x) / PANGO_SCALE, static_cast<float>(r.y) / PANGO_SCALE,
          static_cast<float>(r.width) / PANGO_SCALE, static_cast<float>(r.height) / PANGO_SCALE};
}

Rect Grow(Rect r, float by) { return {r.x - by, r.y - by, r.width + 2 * by, r.height + 2 * by}; }

Rect Union(Rect a, Rect b) {
  float x0 = std::min(a.xMin(), b.xMin()), y0 = std::min(a.yMin(), b.yMin());
  return {x0, y0, std::max(a.xMax(), b.xMax()) - x0, std::max(a.yMax(), b.yMax()) - y0};
}

Rect Offset(Rect r, Vec2 by) { return {r.x + by.x, r.y + by.y, r.width, r.height}; }

// Ink (grown by the outline) and logical extents in layout coordinates; blank text has no ink.
struct LayoutBoxes {
  Rect ink;
  Rect logical;
  Rect paint;  // both together: what must stay inside the box
};

// The outline is taken to reach its full width beyond the glyphs on each side. Text of spaces
// alone gets an empty ink box at the logical corner and no outline margin.
LayoutBoxes BoxesOf(PangoLayout* layout, float outlineWidth) {
  PangoRectangle ink, logical;
  pango_layout_get_extents(layout, &ink, &logical);
  LayoutBoxes boxes;
  boxes.logical = ToPixels(logical);
  bool hasInk = ink.width > 0 && ink.height > 0;
  boxes.ink = hasInk ? Grow(ToPixels(ink), std::max(outlineWidth, 0.0f)) : Rect{boxes.logical.x, boxes.logical.y, 0, 0};
  boxes.paint = hasInk ? Union(boxes.ink, boxes.logical) : boxes.logical;
  return boxes;
}

// The share of the free space that goes before the text: in a box of 200, a text 120 wide and
// centred starts at 80 * 0.5 = 40.
float AlignmentFraction(TextAlignment alignment, bool rightToLeft) {
  switch (alignment) {
    case TextAlignment::Natural: return rightToLeft ? 1.0f : 0.0f;
    case TextAlignment::Left: return 0.0f;
    case TextAlignment::Center: return 0.5f;
    case TextAlignment::Right: return 1.0f;
  }
  return 0.0f;
}

float AlignmentFraction(TextVerticalAlignment alignment) {
  switch (alignment) {
    case TextVerticalAlignment::Top: return 0.0f;
    case TextVerticalAlignment::Middle: return 0.5f;
    case TextVerticalAlignment::Bottom: return 1.0f;
  }
  return 0.0f;
}

// Pango swaps left and right for paragraphs against the context's left-to-right base direction, so
// Natural is its LEFT and explicit sides are swapped back for right-to-left text.
PangoAlignment PangoAlignmentFor(TextAlignment alignment, bool rightToLeft) {
  switch (alignment) {
    case TextAlignment::Natural: return PANGO_ALIGN_LEFT;
    case TextAlignment::Center: return PANGO_ALIGN_CENTER;
    case TextAlignment::Left: return rightToLeft ? PANGO_ALIGN_RIGHT : PANGO_ALIGN_LEFT;
    case TextAlignment::Right: return rightToLeft ? PANGO_ALIGN_LEFT : PANGO_ALIGN_RIGHT;
  }
  return PANGO_ALIGN_LEFT;
}

// The first line decides for the whole text, even when later paragraphs run the other way.
bool FirstParagraphRightToLeft(PangoLayout* layout) {
  PangoLayoutLine* line = pango_layout_get_line_readonly(layout, 0);
  return line && pango_layout_line_get_resolved_direction(line) == PANGO_DIRECTION_RTL;
}

// Shifts an aligned offset so that the painted span [paintStart, paintStart + paintSize) lies
// inside [0, box) whenever it is small enough to.
float KeepInside(float offset, float box, float paintStart, float paintSize) {
  // A span too large for the box keeps its aligned offset and overflows according to the
  // alignment. Otherwise at most one side needs correcting: a span from -4 of size 90 in a box of
  // 100 moves by 4 and ends at 90.
  if (paintSize > box) return offset;
  float start = paintStart + offset;
  if (start < 0) offset -= start;
  float end = paintStart + paintSize + offset;
  if (end > box) offset -= end - box;
  return offset;
}

}  // namespace

TextLayout::TextLayout() : layout_(pango_layout_new(SharedContext())) {
  pango_layout_set_auto_dir(layout_, TRUE);
  // SetStyle resolves a family only when the name changes, so the default style's font has to be
  // resolved here.
  family_ = FontCatalog::Resolve(style_.fontName);
}

TextLayout::~TextLayout() { g_object_unref(layout_); }

void TextLayout::SetText(std::string_view utf8) {
  if (utf8 == text_) return;
  text_ = ValidUtf8(utf8);
  pango_layout_set_text(layout_, text_.data(), static_cast<int>(text_.size()));
  dirty_ = true;
}

void TextLayout::SetStyle(const TextStyle& style) {
  if (style == style_) return;
  // Compared before `style_` is overwritten, as the old name is needed.
  if (style.fontName != style_.fontName) family_ = FontCatalog::Resolve(style.fontName);
  style_ = style;
  dirty_ = true;
}

void TextLayout::SetBoxSize(Vec2 size) {
  if (size == box_) return;
  box_ = size;
  dirty_ = true;
}

const TextExtents& TextLayout::Measure() {
  Update();
  return extents_;
}

// Positions in the returned layout are in its own coordinates, without `offset_`; the extents from
// Measure include it.
PangoLayout* TextLayout::pangoLayout() {
  Update();
  return layout_;
}

void TextLayout::Draw(cairo_t* cr, double x, double y) {
  Update();
  cairo_save(cr);
  // The path is not part of what cairo_save keeps, so any path the caller had is discarded, here
  // and again at the end.
  cairo_new_path(cr);
  cairo_translate(cr, x + offset_.x, y + offset_.y);
  // Drawn before the text so that the fill covers the outline's inner part. The ink box is shifted
  // back by `offset_` because the context is already translated by it.
  if (style_.outlineWidth > 0)
    outline_.Draw(cr, layout_, Offset(extents_.ink, -offset_), style_.outlineWidth, style_.outlineColor,
                  layoutPasses_);
  cairo_move_to(cr, 0, 0);
  const Color& c = style_.color;
  cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a);
  pango_cairo_show_layout(cr, layout_);
  cairo_new_path(cr);
  cairo_restore(cr);
}

void TextLayout::Update() {
  if (!dirty_) return;
  ApplyWrapAndAlignment();
  float size = style_.autoSize ? FindAutoSize() : std::clamp(style_.size, kMinFontSize, kMaxFontSize);
  LayOutAt(size);
  // The final alignment needs the text's direction and moves the lines, so it is set before
  // PlaceInBox measures them.
  pango_layout_set_alignment(layout_, PangoAlignmentFor(style_.alignment, FirstParagraphRightToLeft(layout_)));
  PlaceInBox(size);
  dirty_ = false;
  ++layoutPasses_;
}

// A box width of zero or less means no limit, which leaves nothing to wrap at.
bool TextLayout::Wraps() const { return style_.wrap != TextWrap::None && box_.x > 0; }

void TextLayout::ApplyWrapAndAlignment() {
  pango_layout_set_wrap(layout_, style_.wrap == TextWrap::Char ? PANGO_WRAP_CHAR : PANGO_WRAP_WORD);
  pango_layout_set_line_spacing(layout_, std::max(style_.lineSpacing, 0.0f));
  // Clears the alignment left by the previous pass, so that the sizes tried below are all measured
  // the same way.
  pango_layout_set_alignment(layout_, PANGO_ALIGN_LEFT);
}

void TextLayout::LayOutAt(float size) {
  PangoAttrList* attributes = pango_attr_list_new();
  pango_attr_list_insert(attributes, pango_attr_family_new(family_.c_str()));
  // Absolute sizes are in Pango units: 12.5 pixels becomes 12800.
  pango_attr_list_insert(attributes, pango_attr_size_new_absolute(static_cast<int>(size * PANGO_SCALE)));
  if (style_.bold) pango_attr_list_insert(attributes, pango_attr_weight_new(PANGO_WEIGHT_BOLD));
  if (style_.italic) pango_attr_list_insert(attributes, pango_attr_style_new(PANGO_STYLE_ITALIC));
  if (style_.underline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  pango_layout_set_attributes(layout_, attributes);
  pango_attr_list_unref(attributes);
  // A width of -1 turns wrapping off, whatever wrap mode is set.
  if (Wraps()) WrapInkInsideBox();
  else pango_layout_set_width(layout_, -1);
}

// Pango wraps by advance widths; the outline and glyphs that overhang their advance (italics,
// swashes) would still cross the box's sides, so the wrap width is narrowed by what sticks out.
void TextLayout::WrapInkInsideBox() {
  constexpr int kNarrowingPasses = 2;
  // In a box of 100 with an outline of 2 the first width is 96 pixels. If the paint still measures
  // 103, the next is 93.
  int width = static_cast<int>((box_.x - 2 * std::max(style_.outlineWidth, 0.0f)) * PANGO_SCALE);
  for (int pass = 0;; ++pass) {
    // Kept at one pixel or more, because a negative width would switch wrapping off.
    pango_layout_set_width(layout_, std::max(width, PANGO_SCALE));
    if (pass == kNarrowingPasses || width <= PANGO_SCALE) return;
    LayoutBoxes boxes = BoxesOf(layout_, style_.outlineWidth);
    float excess = boxes.paint.width - box_.x;
    // A line wider than the wrap width holds a word that could not be broken; narrowing further
    // would only break the other lines sooner.
    bool overlongWord = boxes.logical.width * PANGO_SCALE > width;
    if (excess <= kFitTolerance || overlongWord) return;
    width -= static_cast<int>(std::ceil(excess * PANGO_SCALE));
  }
}

// A side of zero or less sets no limit in that direction.
bool TextLayout::FitsBox() {
  Rect paint = BoxesOf(layout_, style_.outlineWidth).paint;
  return (box_.x <= 0 || paint.width <= box_.x + kFitTolerance) &&
         (box_.y <= 0 || paint.height <= box_.y + kFitTolerance);
}

// The largest size in [minSize, maxSize] whose paint fits the box, by bisection on the size.
float TextLayout::FindAutoSize() {
  // Swapped limits collapse to the smaller one, so `lo` never exceeds `hi`.
  float lo = std::clamp(std::min(style_.minSize, style_.maxSize), kMinFontSize, kMaxFontSize);
  float hi = std::clamp(style_.maxSize, lo, kMaxFontSize);
  LayOutAt(hi);
  if (FitsBox()) return hi;
  LayOutAt(lo);
  // Even the smallest size may be too large; it is used anyway and the text overflows.
  if (!FitsBox()) return lo;
  // From here `lo` fits and `hi` does not. Each round halves the gap: limits of 10 and 40 take
  // seven rounds to come within a quarter pixel.
  while (hi - lo > kAutoSizeStep) {
    float mid = (lo + hi) / 2;
    LayOutAt(mid);
    (FitsBox() ? lo : hi) = mid;
  }
  // The layout may still be at the last size tried, so Update lays it out once more at the
  // returned size.
  return lo;
}

void TextLayout::PlaceInBox(float fontSize) {
  LayoutBoxes boxes = BoxesOf(layout_, style_.outlineWidth);
  bool rightToLeft = FirstParagraphRightToLeft(layout_);
  offset_ = {};
  if (box_.x > 0) {
    // A wrapping layout has its own width in which Pango aligns the lines; else the lines' extent.
    int pangoWidth = pango_layout_get_width(layout_);
    // When wrapping, Pango has already aligned the lines within its width, so only the difference
    // to the box is shared out: width 96 in a box of 100, centred, moves by 2.
    float frameStart = pangoWidth >= 0 ? 0 : boxes.logical.x;
    float frameWidth = pangoWidth >= 0 ? static_cast<float>(pangoWidth) / PANGO_SCALE : boxes.logical.width;
    float aligned = (box_.x - frameWidth) * AlignmentFraction(style_.alignment, rightToLeft) - frameStart;
    offset_.x = KeepInside(aligned, box_.x, boxes.paint.x, boxes.paint.width);
  }
  if (box_.y > 0) {
    // Alignment uses the logical height, so the line does not shift with the shapes of its
    // letters; the ink matters only when it would cross an edge.
    float aligned = (box_.y - boxes.logical.height) * AlignmentFraction(style_.verticalAlignment) - boxes.logical.y;
    offset_.y = KeepInside(aligned, box_.y, boxes.paint.y, boxes.paint.height);
  }
  extents_.ink = Offset(boxes.ink, offset_);
  extents_.logical = Offset(boxes.logical, offset_);
  extents_.baseline = static_cast<float>(pango_layout_get_baseline(layout_)) / PANGO_SCALE + offset_.y;
  extents_.fontSize = fontSize;
  extents_.lineCount = pango_layout_get_line_count(layout_);
  extents_.rightToLeft = rightToLeft;
  extents_.unknownGlyphs = pango_layout_get_unknown_glyphs_count(layout_);
}

}  // namespace eng
