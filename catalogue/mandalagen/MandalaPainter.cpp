/*
 * Renders a plan into an alpha image: ring motifs first, then the outlines over their clipped
 * edges, then the corner ornaments. Everything shares one Cairo context whose origin is the page
 * centre, and each corner moves that origin temporarily. A corner rosette is itself a small ring,
 * so it goes through the same drawing step as the rings of the mandala.
 */
#include "MandalaPainter.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace pagegen {

namespace {

struct RosetteSize {
  double inset;  // centre, from each image edge
  double radius;
  int petals;
};
constexpr RosetteSize kSimpleRosette{96, 80, 5}, kRosette{88, 66, 6};
constexpr double kLeafBaseInset = 40;
constexpr double kLeafBase = 20;  // radius of the circle the leaves grow from
constexpr double kLeafSpread = 0.85;  // radians between the middle leaf and each side leaf
struct LeafSize {
  double length;
  double aspect;  // half-width over length
};
constexpr LeafSize kMiddleLeaf{150, 0.13}, kSideLeaf{110, 0.17};

void DrawRing(cairo_t* cr, const RingPlan& ring) {
  // A negative variant marks a ring that no motif fitted; it stays empty, but its outline is still
  // drawn.
  if (ring.variant < 0) return;
  // A Cairo clip can only shrink, so the saved state is what lets the next ring draw outside this
  // one.
  cairo_save(cr);
  ClipToAnnulus(cr, ring.band.inner, ring.band.outer);
  cairo_set_line_width(cr, ring.band.line);
  DrawMotif(cr, ring.motif, ring.variant, ring.shape, ring.band);
  cairo_restore(cr);
}

void DrawOutlines(cairo_t* cr, const MandalaPlan& plan) {
  cairo_set_line_width(cr, plan.ringLine);
  AddCircle(cr, {0, 0}, plan.discRadius);
  if (plan.bullseye) AddCircle(cr, {0, 0}, plan.discRadius * 0.45);
  // Outer circles are enough, because each ring starts where the previous one ends and the first
  // starts at the disc.
  for (const RingPlan& ring : plan.rings) AddCircle(cr, {0, 0}, ring.band.outer);
  cairo_stroke(cr);
}

// A small flower: petals around a disc inside a circle, the petals pointing at the page centre.
void DrawRosette(cairo_t* cr, const MandalaPlan& plan, const RosetteSize& size, double towardCentre) {
  const FamilyStyle& style = StyleOf(plan.family);
  // The phase is the direction to the page centre, so the first petal's axis points there. With
  // radius 80 the petals span radii 24 to 80. The line width comes from the last ring, so the plan
  // needs at least one.
  RingPlan ring{{size.radius * 0.3, size.radius, size.petals, towardCentre, plan.rings.back().band.line, style.minRegion},
                Motif::Petals, 1, 0.5};
  DrawRing(cr, ring);
  cairo_set_line_width(cr, plan.ringLine);
  AddCircle(cr, {0, 0}, ring.band.inner);
  AddCircle(cr, {0, 0}, ring.band.outer);
  cairo_stroke(cr);
}

// Three leaves with midribs fanning from a small circle near the corner toward the page centre.
void DrawLeafSpray(cairo_t* cr, const MandalaPlan& plan, double towardCentre) {
  cairo_set_line_width(cr, plan.rings.back().band.line);
  for (double turn : {-kLeafSpread, 0.0, kLeafSpread}) {
    double angle = towardCentre + turn;
    const LeafSize& leaf = turn == 0 ? kMiddleLeaf : kSideLeaf;
    // A free lobe takes its half-width in pixels: the middle leaf gets 0.13 * 150 = 19.5.
    AddLobe(cr, angle, {kLeafBase, kLeafBase + leaf.length, leaf.aspect * leaf.length, ProfileCurve(Profile::Leaf, 0), true});
    AddSegment(cr, Polar(kLeafBase, angle), Polar(kLeafBase + leaf.length, angle));
  }
  // Cairo reads the line width when stroking, so the leaves must be stroked before the width
  // changes for the circle.
  cairo_stroke(cr);
  cairo_set_line_width(cr, plan.ringLine);
  AddCircle(cr, {0, 0}, kLeafBase);
  cairo_stroke(cr);
}

void DrawCorners(cairo_t* cr, const MandalaPlan& plan) {
  if (plan.corners == CornerStyle::None) return;
  double half = kPageSize / 2.0;
  for (int corner = 0; corner < 4; ++corner) {
    double sx = corner % 2 == 0 ? -1 : 1, sy = corner < 2 ? -1 : 1;
    const RosetteSize& rosette = plan.family == Family::Simple ? kSimpleRosette : kRosette;
    double inset = plan.corners == CornerStyle::Rosette ? rosette.inset : kLeafBaseInset;
    cairo_save(cr);
    cairo_translate(cr, sx * (half - inset), sy * (half - inset));
    // The signs are negated to look back from the corner: top left has sx = sy = -1, giving
    // atan2(1, 1), a quarter of pi, which is down and to the right because y points down.
    double towardCentre = std::atan2(-sy, -sx);
    if (plan.corners == CornerStyle::Rosette) {
      DrawRosette(cr, plan, rosette, towardCentre);
    } else {
      DrawLeafSpray(cr, plan, towardCentre);
    }
    cairo_restore(cr);
  }
}

}  // namespace

AlphaImage PaintMandala(const MandalaPlan& plan) {
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, kPageSize, kPageSize);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_translate(cr, kPageSize / 2.0, kPageSize / 2.0);
  for (const RingPlan& ring : plan.rings) DrawRing(cr, ring);
  DrawOutlines(cr, plan);
  DrawCorners(cr, plan);
  cairo_destroy(cr);
  // Pending drawing must reach the pixel memory before it is read directly.
  cairo_surface_flush(surface);

  AlphaImage image{kPageSize, kPageSize, std::vector<uint8_t>(static_cast<size_t>(kPageSize) * kPageSize)};
  const unsigned char* data = cairo_image_surface_get_data(surface);
  int stride = cairo_image_surface_get_stride(surface);
  // Cairo may pad its rows, so stride can exceed the page width; copying row by row leaves the
  // padding out of the tightly packed image.
  for (int y = 0; y < kPageSize; ++y) std::memcpy(&image.alpha[static_cast<size_t>(y) * kPageSize], data + y * stride, kPageSize);
  // The pixel memory belongs to the surface, so this has to follow the copy.
  cairo_surface_destroy(surface);
  return image;
}

}  // namespace pagegen
