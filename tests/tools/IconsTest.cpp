/*
 * Keeps three lists of icons in step: the table in the style guide, the SVG files in the resource
 * folder and the path constants of the style. The table is parsed from the guide's text, and its
 * roles are what the files and the constants are compared with. Each listed icon is also drawn
 * through librsvg and cairo to see that it takes its colour from outside. The remaining tests work
 * on the style's values alone: the contrast of colour pairs and the sizes of controls.
 */
#include <cairo.h>
#include <gtest/gtest.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "scenes/Style.h"

namespace icons_test {
namespace {

namespace fs = std::filesystem;

const fs::path kResources = MANDALA_RESOURCES;
const fs::path kIcons = kResources / "Icons";
// parent_path() drops one component, so MANDALA_RESOURCES must not end in a slash: "a/resources"
// leads to "a/docs", but "a/resources/" would lead to "a/resources/docs".
const fs::path kGuide = kResources.parent_path() / "docs" / "style.md";

struct GuideIcon {
  std::string role;
  std::string source;
};

// The text between the backticks of the `index`th cell of a table row: "| `a` | `b` |" gives "a"
// for 0 and "b" for 1; empty when that cell is not a single backticked word.
std::string BacktickedCell(const std::string& row, int index) {
  size_t start = 0;
  for (int i = 0; i <= index; ++i) {
    // The search goes on from inside the cell just found, so the bar that closes one cell can open
    // the next. In "| `a` | `b` |" the matches are at 0 and 6, start becomes 3 and then 9, and the
    // text taken is "b".
    start = row.find("| `", start);
    if (start == std::string::npos) return {};
    start += 3;
  }
  size_t end = row.find("` |", start);
  // find_first_of takes its argument as a set of characters, so the first backtick, blank or bar
  // must be the closing backtick itself; a cell holding two words stops at the blank and is
  // refused.
  if (end == std::string::npos || row.find_first_of("` |", start) != end) return {};
  return row.substr(start, end - start);
}

// The rows of the style guide's icon table, in the form tools/fetch-icons.sh reads them.
std::vector<GuideIcon> GuideIcons() {
  std::ifstream file(kGuide);
  std::vector<GuideIcon> icons;
  bool inIcons = false;
  for (std::string line; std::getline(file, line);) {
    // The next "## " heading ends the section, while a "### " heading does not match and leaves
    // the flag as it is.
    if (line.starts_with("## ")) inIcons = line == "## Icons";
    std::string role = BacktickedCell(line, 0), source = BacktickedCell(line, 1);
    // BacktickedCell searches forward for its cell, so the test on the row's start makes sure that
    // the role comes from the first column.
    if (inIcons && line.starts_with("| `") && !role.empty() && !source.empty()) icons.push_back({role, source});
  }
  return icons;
}

std::set<std::string> GuideRoles() {
  std::set<std::string> roles;
  for (const GuideIcon& icon : GuideIcons()) roles.insert(icon.role);
  return roles;
}

// Premultiplied ARGB pixels of the icon drawn into a size x size square in `cssColour`; empty when
// librsvg cannot read or draw it.
std::vector<uint32_t> RenderIcon(const fs::path& file, int size, const std::string& cssColour) {
  GError* error = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
  if (!handle) {
    ADD_FAILURE() << file << ": " << error->message;
    g_error_free(error);
    return {};
  }
  // Sets the colour that currentColor stands for; a shape with a fixed fill does not follow it,
  // which is what the drawing test looks for.
  std::string css = "svg { color: " + cssColour + "; }";
  bool styled = rsvg_handle_set_stylesheet(handle, reinterpret_cast<const guint8*>(css.data()), css.size(), &error);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(surface);
  RsvgRectangle viewport{0, 0, static_cast<double>(size), static_cast<double>(size)};
  // After a failed stylesheet the drawing is skipped, because GLib wants the error pointer still
  // null when it is passed to another call.
  bool drawn = styled && rsvg_handle_render_document(handle, cr, &viewport, &error);
  if (error) {
    ADD_FAILURE() << file << ": " << error->message;
    g_error_free(error);
  }
  cairo_destroy(cr);
  // Cairo requires a flush before the pixels are read directly, as drawing may still be pending.
  cairo_surface_flush(surface);
  std::vector<uint32_t> pixels;
  if (drawn) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < size; ++y) {
      // Rows lie stride bytes apart, which may be more than 4 * size, so they are copied one at a
      // time.
      const auto* rowPixels = reinterpret_cast<const uint32_t*>(data + y * stride);
      pixels.insert(pixels.end(), rowPixels, rowPixels + size);
    }
  }
  // Both a failed and a finished drawing come through here, so the surface and the handle are
  // released either way; the vector holds copies and outlives them.
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return pixels;
}

TEST(IconsTest, IconFolderHoldsExactlyTheIconsTheGuideLists) {
  std::vector<GuideIcon> listed = GuideIcons();
  // A guide that cannot be read or a renamed heading gives an empty list, with which the loop
  // below would check nothing.
  ASSERT_GE(listed.size(), 30u) << "icon table not found in " << kGuide;
  std::set<std::string> roles;
  for (const GuideIcon& icon : listed) {
    EXPECT_TRUE(roles.insert(icon.role).second) << "role listed twice: " << icon.role;
    EXPECT_TRUE(fs::is_regular_file(kIcons / (icon.role + ".svg"))) << "missing icon: " << icon.role;
  }
  for (const fs::directory_entry& entry : fs::directory_iterator(kIcons)) {
    // Other files, such as the LICENSE asked for below, are passed over.
    if (entry.path().extension() != ".svg") continue;
    EXPECT_TRUE(roles.contains(entry.path().stem().string())) << "icon not in the guide: " << entry.path().filename();
  }
  EXPECT_TRUE(fs::is_regular_file(kIcons / "LICENSE"));
}

TEST(IconsTest, EveryListedIconDrawsAt96PixelsInTheRequestedColourOnly) {
  for (const GuideIcon& icon : GuideIcons()) {
    SCOPED_TRACE(icon.role);
    std::vector<uint32_t> pixels = RenderIcon(kIcons / (icon.role + ".svg"), 96, "#FFFFFF");
    ASSERT_EQ(pixels.size(), 96u * 96u);
    int inked = 0, offColour = 0;
    for (uint32_t p : pixels) {
      // The alpha is in the top byte. A half-covered white pixel is 0x80808080, so each channel
      // equals the alpha; a fixed red would give 0x80800000, with green and blue off by 128.
      int a = p >> 24, r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
      if (a >= 128) ++inked;
      // White premultiplied by its coverage: a hard-coded colour in the file would show here.
      if (std::abs(r - a) > 1 || std::abs(g - a) > 1 || std::abs(b - a) > 1) ++offColour;
    }
    // Of 9216 pixels more than 200 must be at least half covered, so an almost blank drawing
    // fails.
    EXPECT_GT(inked, 200);
    EXPECT_EQ(offColour, 0);
  }
}

TEST(IconsTest, StyleIconPathsNameListedIconsThatResourcesFind) {
  const char* paths[] = {
      style::ICON_HOME, style::ICON_UNDO, style::ICON_REDO, style::ICON_CLEAR, style::ICON_SHARE,
      style::ICON_FILL, style::ICON_BRUSH, style::ICON_ERASER, style::ICON_STAMP, style::ICON_TEXT,
      style::ICON_PALETTE, style::ICON_PIPETTE, style::ICON_BACK, style::ICON_BLANK_PAGE,
      style::ICON_MYSTERY_PAGE, style::ICON_CREATOR, style::ICON_GALLERY, style::ICON_MAKE_PAGE,
      style::ICON_MENU, style::ICON_OPEN, style::ICON_DELETE, style::ICON_NEW_BADGE, style::ICON_CONFIRM,
      style::ICON_CLOSE, style::ICON_INCREASE, style::ICON_DECREASE, style::ICON_FREEHAND, style::ICON_MIRROR,
      style::ICON_LINE, style::ICON_ELLIPSE, style::ICON_DIAMOND, style::ICON_TRIANGLE, style::ICON_LAYERS,
      style::ICON_SETTINGS, style::ICON_SOUND_ON, style::ICON_SOUND_OFF, style::ICON_SPINNER, style::ICON_PRINT,
  };
  std::set<std::string> roles = GuideRoles();
  std::set<std::string> named;
  eng::Resources::SetRoot(kResources.string());
  for (std::string path : paths) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(path.starts_with("Icons/") && path.ends_with(".svg"));
    // "Icons/" has 6 characters and ".svg" 4, hence the 10: "Icons/home.svg" has 14 and leaves the
    // 4 of "home".
    std::string role = path.substr(6, path.size() - 10);
    EXPECT_TRUE(roles.contains(role));
    EXPECT_TRUE(named.insert(role).second) << "two constants name one icon";
    EXPECT_TRUE(eng::Resources::Exists(path));
  }
  eng::Resources::SetRoot("");
  // With both sides as sets, this fails for a listed icon that the array above does not name.
  EXPECT_EQ(named, roles) << "every listed icon has its constant";
}

// Relative luminance as WCAG defines it: each channel is made linear, then weighted by its share
// of brightness. The weights add up to 1, so black gives 0 and white 1. Alpha is not read, so a
// translucent colour is judged as if it were opaque.
double Luminance(const eng::Color& c) {
  auto linear = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double Contrast(const eng::Color& x, const eng::Color& y) {
  double lx = Luminance(x), ly = Luminance(y);
  // The lighter colour goes on top, so the order of the arguments does not matter. The ratio runs
  // from 1 for equal colours to 1.05 / 0.05 = 21 for black and white.
  return (std::max(lx, ly) + 0.05) / (std::min(lx, ly) + 0.05);
}

TEST(StylePaletteTest, TextAndIconsStandOutFromWhatTheySitOn) {
  // The WCAG AA minimums for normal text and for graphics such as icons.
  constexpr double kText = 4.5, kIcon = 3.0;
  struct Pair {
    const char* name;
    eng::Color front, back;
    double minimum;
  };
  const Pair pairs[] = {
      {"primary text on the background", style::TEXT_PRIMARY, style::BACKGROUND, kText},
      {"primary text on a card", style::TEXT_PRIMARY, style::SURFACE, kText},
      {"primary text on the select bar", style::TEXT_PRIMARY, style::SURFACE_MUTED, kText},
      {"secondary text on the background", style::TEXT_SECONDARY, style::BACKGROUND, kText},
      {"secondary text on a card", style::TEXT_SECONDARY, style::SURFACE, kText},
      {"unselected icon on the select bar", style::TEXT_SECONDARY, style::SURFACE_MUTED, kIcon},
      {"label on the accent", style::TEXT_ON_ACCENT, style::ACCENT, kText},
      {"label on the pressed accent", style::TEXT_ON_ACCENT, style::ACCENT_PRESSED, kText},
      {"accent label on a card", style::ACCENT, style::SURFACE, kText},
      {"accent icon on the background", style::ACCENT, style::BACKGROUND, kIcon},
      {"selected icon on its disc", style::ACCENT, style::ACCENT_SOFT, kIcon},
      {"badge text", style::TEXT_ON_ACCENT, style::NEW_BADGE, kText},
      {"success text", style::SUCCESS, style::SURFACE, kText},
      {"warning text", style::WARNING, style::SURFACE, kText},
      {"danger text", style::DANGER, style::SURFACE, kText},
  };
  for (const Pair& pair : pairs) EXPECT_GE(Contrast(pair.front, pair.back), pair.minimum) << pair.name;
}

TEST(StyleLayoutTest, ControlsAreLargeEnoughToTouchAndRowsFitThePortraitWidth) {
  const float touchable[] = {style::ICON_BUTTON, style::LARGE_BUTTON, style::PILL_BUTTON_HEIGHT,
                             style::SLIDER_TOUCH_HEIGHT, style::SELECT_BAR_ITEM};
  for (float size : touchable) EXPECT_GE(size, style::MIN_TOUCH_TARGET);

  constexpr float kWidth = 1080 - 2 * style::SCREEN_MARGIN;
  // Four buttons in a row have three gaps between them.
  EXPECT_LE(4 * style::LARGE_BUTTON + 3 * style::SPACE_M, kWidth) << "index button row";
  // Measured against the full 1080, since the bar brings its own padding in place of the screen
  // margin.
  EXPECT_LE(6 * style::ICON_BUTTON + 2 * style::BAR_PADDING_X, 1080) << "tool bar";
  EXPECT_LE(style::POPUP_WIDTH, kWidth);
  // Two buttons at their smallest and the gap between them must fit inside the popup's padding on
  // both sides.
  EXPECT_LE(2 * style::PILL_BUTTON_MIN_WIDTH + style::POPUP_BUTTON_SPACING,
            style::POPUP_WIDTH - 2 * style::POPUP_PADDING) << "popup with two buttons";
}

}  // namespace
}  // namespace icons_test
