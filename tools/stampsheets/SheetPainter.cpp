/*
 * Renders stamp SVGs into equal cells and lays these out as sheets, each with a text table of
 * where its sprites are. The stamps are first grouped by sheet; then each file is read, checked,
 * drawn by librsvg through Cairo and copied into its place in the sheet's pixels. The first stamp
 * that fails ends the whole build, with the reason passed back through `error`. Pixels are
 * straight-alpha RGBA bytes from the cell onwards, so copying needs no conversion.
 */
#include "SheetPainter.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "catalogue/mandalagen/PngFile.h"
#include "outlineart/SvgSource.h"

namespace stampsheets {

namespace {

bool ReadText(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  text = bytes.str();
  return static_cast<bool>(in);
}

}  // namespace

bool RenderStamp(std::string_view svg, const std::string& name, std::vector<uint8_t>& rgba, std::string& error) {
  pugi::xml_document document;
  // The parsed document is not used further: parsing serves as the check that must pass before
  // librsvg sees the bytes.
  if (!outlineart::ParseSvg(svg, name, document, error)) return false;
  GError* failure = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &failure);
  if (!handle) {
    error = name + ": librsvg cannot read it: " + (failure ? failure->message : "unknown error");
    if (failure) g_error_free(failure);
    return false;
  }
  gboolean hasViewBox = FALSE;
  RsvgRectangle viewBox{};
  rsvg_handle_get_intrinsic_dimensions(handle, nullptr, nullptr, nullptr, nullptr, &hasViewBox, &viewBox);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCell, kCell);
  cairo_t* cr = cairo_create(surface);
  // Without a view box of positive size there is nothing to scale by, and the division below would
  // have no meaning.
  bool ok = hasViewBox && viewBox.width > 0 && viewBox.height > 0;
  if (ok) {
    // The longer side fills the cell and the shorter one is centred. A 72 x 36 view box gets scale
    // 256 / 72, so it is drawn 256 x 128 at (0, 64).
    double scale = kCell / std::max(viewBox.width, viewBox.height);
    RsvgRectangle viewport{(kCell - viewBox.width * scale) / 2, (kCell - viewBox.height * scale) / 2,
                           viewBox.width * scale, viewBox.height * scale};
    ok = rsvg_handle_render_document(handle, cr, &viewport, &failure);
  }
  // `failure` is still null when the view box was the problem, so that case needs its own text.
  if (!ok) error = name + ": librsvg cannot draw it: " + (failure ? failure->message : "it has no usable viewBox");
  if (failure) g_error_free(failure);
  cairo_destroy(cr);
  // Drawing must be flushed to memory before the pixels are read directly, and the surface must
  // live until the copy is done.
  cairo_surface_flush(surface);
  rgba.assign(static_cast<size_t>(kCell) * kCell * 4, 0);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  for (int y = 0; y < kCell; ++y) {
    const uint32_t* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < kCell; ++x) {
      uint32_t p = row[x];
      // An ARGB32 pixel is one native-endian word with alpha in the top byte, so shifting works on
      // either byte order.
      uint32_t a = p >> 24;
      uint8_t* out = &rgba[(static_cast<size_t>(y) * kCell + x) * 4];
      // Cairo keeps colours premultiplied; PNG wants them straight.
      for (int c = 0; c < 3 && a; ++c) {
        uint32_t v = (p >> (16 - 8 * c)) & 255;
        // Adding a / 2 rounds to the nearest value: 64 at alpha 128 gives (16320 + 64) / 128 =
        // 128. Fully transparent pixels skip the loop, which avoids dividing by zero and leaves
        // them all zero.
        out[c] = static_cast<uint8_t>(std::min<uint32_t>(255, (v * 255 + a / 2) / a));
      }
      out[3] = static_cast<uint8_t>(a);
    }
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return ok;
}

// On false, `sheets` may hold sheets that are unfinished and must not be used.
bool BuildSheets(const std::vector<StampEntry>& entries, const std::string& artFolder, std::vector<Sheet>& sheets,
                 std::string& error) {
  sheets.clear();
  std::map<std::string, std::vector<const StampEntry*>> members;
  for (const StampEntry& entry : entries) {
    // An empty member list marks the first sight of a sheet, so each is added once. The map sorts
    // by path; the order of the list survives in `sheets`.
    if (members[entry.sheet].empty()) sheets.push_back({entry.sheet});
    members[entry.sheet].push_back(&entry);
  }
  const int pitch = kCell + 2 * kGutter;
  for (Sheet& sheet : sheets) {
    const std::vector<const StampEntry*>& stamps = members[sheet.path];
    int columns = std::min<int>(kColumns, static_cast<int>(stamps.size()));
    // Rounds up. Ten stamps make 8 columns and 2 rows, a sheet of 2080 x 520 at a pitch of 260.
    // Every sheet has at least one stamp, so `columns` is not zero.
    int rows = (static_cast<int>(stamps.size()) + columns - 1) / columns;
    sheet.width = columns * pitch;
    sheet.height = rows * pitch;
    // Zero is fully transparent, so the gutters need no drawing.
    sheet.rgba.assign(static_cast<size_t>(sheet.width) * sheet.height * 4, 0);
    sheet.table = "# name\tx\ty\twidth\theight (pixels from the top-left corner)\n";
    for (size_t i = 0; i < stamps.size(); ++i) {
      std::string svg, path = ColourSvgPath(artFolder, *stamps[i]);
      if (!ReadText(path, svg)) {
        error = path + ": cannot be read";
        return false;
      }
      std::vector<uint8_t> cell;
      if (!RenderStamp(svg, path, cell, error)) return false;
      // Stamp 9 falls in column 1 of row 1, so its corner is at (262, 262). The table gives this
      // corner, inside the gutter.
      int left = static_cast<int>(i) % columns * pitch + kGutter, top = static_cast<int>(i) / columns * pitch + kGutter;
      for (int y = 0; y < kCell; ++y) {
        std::copy_n(&cell[static_cast<size_t>(y) * kCell * 4], kCell * 4,
                    &sheet.rgba[(static_cast<size_t>(top + y) * sheet.width + left) * 4]);
      }
      sheet.table += stamps[i]->name + "\t" + std::to_string(left) + "\t" + std::to_string(top) + "\t" +
                     std::to_string(kCell) + "\t" + std::to_string(kCell) + "\n";
    }
  }
  return true;
}

std::vector<uint8_t> EncodeSheet(const Sheet& sheet) {
  return pagegen::EncodeRgbaPng(sheet.rgba, sheet.width, sheet.height);
}

}  // namespace stampsheets
