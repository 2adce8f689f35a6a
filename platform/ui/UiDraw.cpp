/*
 * Draws solid and nine-slice rectangles as sets of textured pieces. DrawSliced cuts the texels and
 * the local rectangle into matching 3 by 3 grids with SliceEdges, picks a fill for each patch and
 * passes it through DrawUncovered, which takes out the covered rectangles before anything is
 * drawn. What remains is stretched, tiled or filled with the tint. Tiling divides by the pixel
 * scale of the context's matrix, so callers check that it is positive before they reach DrawTiled.
 */
#include "platform/ui/UiDraw.h"

#include <algorithm>
#include <cmath>

#include "platform/RenderContext.h"
#include "platform/ui/ShapeTextures.h"

namespace eng {

namespace {

// The square root of the area scale: a matrix that doubles both axes has determinant 4 and gives
// 2. fabs keeps mirrored matrices positive.
float PixelsPerUnit(const RenderContext& context) {
  return static_cast<float>(std::sqrt(std::fabs(context.matrix().Determinant())));
}

// `from` repeated without scaling along the axes that tile, stretched along the others.
void DrawTiled(RenderContext& context, const Texture2D& texture, const Rect& from, const Rect& to, const Color& tint,
               bool tileX, bool tileY, float scale) {
  // One texel covers one pixel, so 8 texels at scale 2 span 4 units; a width of 10 takes pieces of
  // 4, 4 and 2, the last reading 4 texels.
  float pieceW = tileX ? from.width / scale : to.width;
  float pieceH = tileY ? from.height / scale : to.height;
  // A step of zero would never end the loops below.
  if (pieceW <= 0 || pieceH <= 0) return;
  // The tolerance drops a sliver that float rounding may leave at the far edge.
  for (float y = to.y; y < to.yMax() - 1e-4f; y += pieceH) {
    float h = std::min(pieceH, to.yMax() - y);
    for (float x = to.x; x < to.xMax() - 1e-4f; x += pieceW) {
      float w = std::min(pieceW, to.xMax() - x);
      Rect texels{from.x, from.y, tileX ? w * scale : from.width, tileY ? h * scale : from.height};
      context.DrawTexture(texture, texels, {x, y, w, h}, tint);
    }
  }
}

// The part of `to` (drawn from `from`) outside `hole`, as up to four pieces with their texels.
struct Piece {
  Rect from, to;
};

int Subtract(const Piece& p, const Rect& hole, Piece out[4]) {
  const Rect& t = p.to;
  float x0 = std::max(t.x, hole.x), x1 = std::min(t.xMax(), hole.xMax());
  float y0 = std::max(t.y, hole.y), y1 = std::min(t.yMax(), hole.yMax());
  if (x0 >= x1 || y0 >= y1) {
    out[0] = p;
    return 1;
  }
  auto part = [&](Rect r) {
    // The overlap found above means neither size is zero.
    float kx = p.from.width / t.width, ky = p.from.height / t.height;
    return Piece{{p.from.x + (r.x - t.x) * kx, p.from.y + (r.y - t.y) * ky, r.width * kx, r.height * ky}, r};
  };
  int n = 0;
  // Full-width strips come first, then the sides between them, so no pieces overlap: a 10 by 10
  // piece at the origin with a 4 by 5 hole at (2, 3) leaves 10 by 3, 10 by 2, 2 by 5 and 4 by 5.
  if (y0 > t.y) out[n++] = part({t.x, t.y, t.width, y0 - t.y});
  if (y1 < t.yMax()) out[n++] = part({t.x, y1, t.width, t.yMax() - y1});
  if (x0 > t.x) out[n++] = part({t.x, y0, x0 - t.x, y1 - y0});
  if (x1 < t.xMax()) out[n++] = part({x1, y0, t.xMax() - x1, y1 - y0});
  return n;
}

// Draws `p` without what lies in the covered rectangles from `index` on.
template <class Draw>
void DrawUncovered(const Piece& p, std::span<const Rect> covered, size_t index, const Draw& draw) {
  if (p.to.width <= 1e-4f || p.to.height <= 1e-4f) return;
  if (index == covered.size()) return draw(p);
  Piece parts[4];
  int n = Subtract(p, covered[index], parts);
  // Each remainder meets only the rectangles after this one; a wholly covered piece has none and
  // ends here.
  for (int i = 0; i < n; ++i) DrawUncovered(parts[i], covered, index + 1, draw);
}

}  // namespace

void SliceEdges(float start, float size, float lo, float hi, float out[4]) {
  if (lo + hi > size && lo + hi > 0) {
    // Borders of 12 and 8 in a size of 10 become 6 and 4, leaving the middle empty.
    float k = size / (lo + hi);
    lo *= k;
    hi *= k;
  }
  out[0] = start;
  out[1] = start + lo;
  out[2] = start + size - hi;
  out[3] = start + size;
}

void FillRect(RenderContext& context, const Rect& local, const Color& tint) {
  if (tint.a <= 0 || local.width <= 0 || local.height <= 0) return;
  float scale = PixelsPerUnit(context);
  if (scale <= 0) return;
  const Texture2D& white = *WhiteTexture();
  float side = static_cast<float>(white.width());
  DrawTiled(context, white, {0, 0, side, side}, local, tint, true, true, scale);
}

void DrawSliced(RenderContext& context, const Texture2D& texture, const Rect& texels, const SliceBorder& texelBorder,
                const Rect& local, const SliceBorder& localBorder, const Color& tint, SliceFill fill,
                std::span<const Rect> covered) {
  float tx[4], ty[4], lx[4], ly[4];
  SliceEdges(texels.x, texels.width, texelBorder.left, texelBorder.right, tx);
  SliceEdges(texels.y, texels.height, texelBorder.bottom, texelBorder.top, ty);
  SliceEdges(local.x, local.width, localBorder.left, localBorder.right, lx);
  SliceEdges(local.y, local.height, localBorder.bottom, localBorder.top, ly);
  float scale = PixelsPerUnit(context);
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect to{lx[i], ly[j], lx[i + 1] - lx[i], ly[j + 1] - ly[j]};
      Rect from{tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]};
      if (to.width <= 0 || to.height <= 0) continue;
      bool middleX = i == 1, middleY = j == 1;
      // Corners are stretched whatever the fill says.
      PatchFill mode = middleX && middleY ? fill.center : middleX || middleY ? fill.edges : PatchFill::Stretch;
      if (mode == PatchFill::None || (mode == PatchFill::Tile && scale <= 0)) continue;
      DrawUncovered({from, to}, covered, 0, [&](const Piece& p) {
        switch (mode) {
          case PatchFill::Solid: FillRect(context, p.to, tint); break;
          case PatchFill::Stretch: context.DrawTexture(texture, p.from, p.to, tint); break;
          case PatchFill::Tile: {
            // Along the tiled axes any part of the even middle band will do: keep all of it.
            Rect band{middleX ? from.x : p.from.x, middleY ? from.y : p.from.y, middleX ? from.width : p.from.width,
                      middleY ? from.height : p.from.height};
            // An edge tiles only along its length; across it, the border is still stretched.
            DrawTiled(context, texture, band, p.to, tint, middleX, middleY, scale);
            break;
          }
          case PatchFill::None: break;
        }
      });
    }
  }
}

}  // namespace eng
