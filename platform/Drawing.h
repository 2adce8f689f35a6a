// Vector pictures drawn into a new texture: paths of lines, arcs and curves, filled or stroked in a
// colour, and clips. Coordinates are texels from the top-left corner with y running down, as in a
// picture file; the texture comes out with its rows from the bottom like every texture.
// Built on Cairo image surfaces and TextureFromSurface.
#pragma once

#include <memory>

#include "platform/Math.h"
#include "platform/Texture.h"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace eng {

class Drawing {
 public:
  // A clear picture of width x height texels, antialiased at the best quality.
  Drawing(int width, int height);
  ~Drawing();
  Drawing(const Drawing&) = delete;
  Drawing& operator=(const Drawing&) = delete;

  // Path building; arcs run from angle `from` to `to` in radians, clockwise on the picture.
  void NewPath();
  void MoveTo(double x, double y);
  void LineTo(double x, double y);
  void CurveTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void Arc(double centerX, double centerY, double radius, double from, double to);
  void Rectangle(double x, double y, double width, double height);
  void ClosePath();

  // Colours are straight (not premultiplied); `alpha` multiplies the colour's own.
  void SetColor(const Color& color, double alpha = 1);
  void SetLineWidth(double width);
  void SetRoundJoins();

  // Fill and Stroke use up the path; the Preserve forms keep it for the next operation.
  void Fill();
  void FillPreserve();
  void Stroke();
  // Later operations only touch texels inside the path, which is used up.
  void Clip();
  void ResetClip();

  // The picture so far as an RGBA32 texture; null for a refused size.
  std::shared_ptr<Texture2D> ToTexture();

 private:
  cairo_surface_t* surface_ = nullptr;
  cairo_t* cr_ = nullptr;
};

}  // namespace eng
