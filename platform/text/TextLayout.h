// Text layout and drawing: plain UTF-8 text (never markup) in a TextStyle inside a box, shaped by
// Pango (bidi and complex scripts, font fallback), measured, auto-sized to the box, drawn into a
// cairo_t with an optional outline. The layout is cached until the text, style or box change.
// Built on Pango and PangoCairo; main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/Math.h"
#include "platform/text/TextOutline.h"
#include "platform/text/TextStyle.h"

typedef struct _cairo cairo_t;
typedef struct _PangoLayout PangoLayout;

namespace eng {

// Pixels relative to the box's top-left corner, y down, as Draw places them.
struct TextExtents {
  Rect ink;           // what gets paint, the outline included
  Rect logical;       // the advance box of the lines (what sizes a container)
  float baseline = 0; // of the first line
  float fontSize = 0; // the size drawn: the style's, or the auto-size result
  int lineCount = 0;
  bool rightToLeft = false;  // the first paragraph's direction
  int unknownGlyphs = 0;     // characters no installed font could draw (shown as boxes)
};

class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(const TextLayout&) = delete;
  TextLayout& operator=(const TextLayout&) = delete;

  // Taken literally: "<b>" is drawn as three characters. Invalid UTF-8 becomes U+FFFD (logged).
  void SetText(std::string_view utf8);
  void SetStyle(const TextStyle& style);
  // A side of zero or less leaves that axis unbounded (no wrapping, no alignment, no fitting).
  void SetBoxSize(Vec2 size);

  const std::string& text() const { return text_; }
  const TextStyle& style() const { return style_; }
  Vec2 boxSize() const { return box_; }

  const TextExtents& Measure();
  // The box's top-left corner goes to (x, y) in the context's user space.
  void Draw(cairo_t* cr, double x, double y);
  // The laid-out Pango layout, for caret placement and hit tests; owned by this object.
  PangoLayout* pangoLayout();
  // How often the text has been laid out anew; unchanged while nothing changes.
  uint64_t layoutPasses() const { return layoutPasses_; }

 private:
  void Update();
  bool Wraps() const;
  void ApplyWrapAndAlignment();
  void LayOutAt(float size);
  void WrapInkInsideBox();
  bool FitsBox();
  float FindAutoSize();
  void PlaceInBox(float fontSize);

  PangoLayout* layout_;
  std::string text_;
  TextStyle style_;
  std::string family_;  // the installed family drawn for style_.fontName
  Vec2 box_;
  bool dirty_ = true;
  uint64_t layoutPasses_ = 0;
  Vec2 offset_;  // layout origin inside the box
  TextExtents extents_;
  TextOutline outline_;
};

}  // namespace eng
