// Motifs made of lobes standing on the ring's axis lines: petals, lotus, teardrops, star rays, leaves.
#include <algorithm>
#include <cmath>
#include <vector>

#include "Motifs.h"

namespace pagegen {

namespace {

constexpr double kNeighbourGap = 8;  // clear pixels between neighbouring shapes that do not touch
constexpr double kCircleGap = 8;     // clear pixels between a free tip and a ring line
constexpr double kLotusGap = 12;     // the back petals show through between the front petals
constexpr double kTeardropAspect = 0.36;  // widest half-width of a teardrop over its length
constexpr double kLeafAspect = 0.3;

double WidestRadius(const LobeShape& lobe) { return lobe.RadiusAt(lobe.curve.WidestAt()); }
// Width of the lobe across at t.
double AcrossAt(const LobeShape& lobe, double t) {
  double half = lobe.half * lobe.curve.Width(t);
  return lobe.free ? 2 * half : 2 * lobe.RadiusAt(t) * std::sin(half);
}
double WidestAcross(const LobeShape& lobe) { return AcrossAt(lobe, lobe.curve.WidestAt()); }
double Length(const LobeShape& lobe) { return std::abs(lobe.r1 - lobe.r0); }
double Chord(double radius, double angle) { return 2 * radius * std::sin(angle / 2); }

// The half angle that leaves `clear` pixels between neighbours at the lobe's widest point.
double HalfLeaving(const Band& band, double clear, double widestRadius) {
  return band.Step() / 2 - band.Apart(clear) / (2 * widestRadius);
}

LobeShape PolarLobe(double r0, double r1, Profile profile, double belly, const Band& band, double clear) {
  LobeShape lobe{r0, r1, 0, ProfileCurve(profile, belly)};
  lobe.half = HalfLeaving(band, clear, WidestRadius(lobe));
  return lobe;
}

// A free lobe as wide as the cell allows, but no fatter than `aspect` of its length.
LobeShape FreeLobe(double r0, double r1, Profile profile, const Band& band, double clear, double aspect) {
  LobeShape lobe{r0, r1, 0, ProfileCurve(profile, 0), true};
  double widest = WidestRadius(lobe);
  lobe.half = std::min(widest * std::sin(std::max(0.0, HalfLeaving(band, clear, widest))), aspect * Length(lobe));
  return lobe;
}

std::vector<Point> Outline(const LobeShape& lobe, double angle) {
  constexpr int kSamples = 64;
  std::vector<Point> points;
  for (int i = 0; i <= kSamples; ++i) {
    for (double side : {-1.0, 1.0}) points.push_back(lobe.At(angle, double(i) / kSamples, side));
  }
  return points;
}

double DistanceToOutline(Point p, const std::vector<Point>& outline) {
  double best = 1e18;
  for (Point q : outline) best = std::min(best, (p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
  return std::sqrt(best);
}

// Smallest distance between the outlines of two lobes.
double OutlineDistance(const LobeShape& a, double angleA, const LobeShape& b, double angleB) {
  std::vector<Point> outlineB = Outline(b, angleB);
  double best = 1e9;
  for (Point p : Outline(a, angleA)) best = std::min(best, DistanceToOutline(p, outlineB));
  return best;
}

// A lobe is a fillable region when it is wide and long enough.
bool Roomy(const LobeShape& lobe, const Band& band, double widthFactor, double lengthFactor) {
  return lobe.half > 0 && WidestAcross(lobe) >= band.Apart(band.minRegion) * widthFactor &&
         Length(lobe) >= band.Apart(band.minRegion) * lengthFactor;
}

// Free lobes must not touch their neighbours, nor be so narrow that the ring looks empty.
bool SpacedWell(const LobeShape& lobe, const Band& band) {
  double cell = Chord(WidestRadius(lobe), band.Step());
  return WidestAcross(lobe) >= 0.42 * cell && OutlineDistance(lobe, band.Angle(0), lobe, band.Angle(1)) >= band.Apart(kNeighbourGap);
}

// A smaller lobe inside `outer`, from `from` to `to` along it, `narrow` times as wide.
LobeShape Inside(const LobeShape& outer, double from, double to, double narrow) {
  LobeShape inner = outer;
  inner.r0 = outer.RadiusAt(from);
  inner.r1 = outer.RadiusAt(to);
  inner.half = outer.half * narrow;
  return inner;
}

// Clear width between an outer lobe and the lobe inside it, at the inner one's widest point.
double RingBetween(const LobeShape& outer, const LobeShape& inner) {
  double t = (WidestRadius(inner) - outer.r0) / (outer.r1 - outer.r0);
  return (AcrossAt(outer, t) - WidestAcross(inner)) / 2;
}

void AddLobes(cairo_t* cr, const Band& band, const LobeShape& lobe, double offset) {
  for (int k = 0; k < band.count; ++k) AddLobe(cr, band.Angle(k) + offset, lobe);
}

void AddMidribs(cairo_t* cr, const Band& band, const LobeShape& lobe) {
  for (int k = 0; k < band.count; ++k) AddSegment(cr, Polar(lobe.r0, band.Angle(k)), Polar(lobe.r1, band.Angle(k)));
}

// --- petals: round or pointed, optionally with a smaller petal inside

LobeShape PetalLobe(int variant, double shape, const Band& band) {
  bool pointed = variant % 2 == 1;
  double tip = pointed ? band.outer : band.outer - band.Apart(kCircleGap);
  return pointed ? PolarLobe(band.inner, tip, Profile::Pointed, 0.15 + 0.5 * shape, band, kNeighbourGap)
                 : PolarLobe(band.inner, tip, Profile::Round, 0.2 + 0.6 * shape, band, kNeighbourGap);
}

LobeShape InnerPetal(const LobeShape& outer) { return Inside(outer, 0, 0.55, 0.5); }

bool PetalsFit(int variant, double shape, const Band& band) {
  LobeShape lobe = PetalLobe(variant, shape, band);
  if (!Roomy(lobe, band, 1.1, 1.5)) return false;
  if (variant < 2) return true;
  LobeShape inner = InnerPetal(lobe);
  return Roomy(inner, band, 1, 1.2) && Length(lobe) - Length(inner) >= band.Apart(band.minRegion) &&
         RingBetween(lobe, inner) >= band.Apart(band.minRegion * 0.8);
}

void DrawPetals(cairo_t* cr, int variant, double shape, const Band& band) {
  LobeShape lobe = PetalLobe(variant, shape, band);
  AddLobes(cr, band, lobe, 0);
  if (variant >= 2) AddLobes(cr, band, InnerPetal(lobe), 0);
  cairo_stroke(cr);
}

// --- lotus: front petals with back petals peeking out between them

LobeShape LotusFront(int variant, const Band& band) {
  return variant == 0 ? PolarLobe(band.inner, band.outer, Profile::Pointed, 0.35, band, kLotusGap)
                      : PolarLobe(band.inner, band.outer - band.Apart(kCircleGap), Profile::Round, 0.35, band, kLotusGap);
}

LobeShape LotusBack(const LobeShape& front, double shape) {
  LobeShape back{front.r0, front.RadiusAt(0.7 + 0.12 * shape), front.half, ProfileCurve(Profile::Pointed, 0.35)};
  return back;
}

bool LotusFits(int variant, double shape, const Band& band) {
  LobeShape front = LotusFront(variant, band);
  LobeShape back = LotusBack(front, shape);
  return Roomy(front, band, 1.3, 2.2) && back.r1 - WidestRadius(front) >= band.Apart(band.minRegion) &&
         band.outer - back.r1 >= band.Apart(band.minRegion * 0.8);
}

void DrawLotus(cairo_t* cr, int variant, double shape, const Band& band) {
  LobeShape front = LotusFront(variant, band);
  AddLobes(cr, band, front, 0);
  cairo_stroke(cr);
  // The back petals are hidden behind the front ones.
  cairo_save(cr);
  cairo_rectangle(cr, -2 * band.outer, -2 * band.outer, 4 * band.outer, 4 * band.outer);
  AddLobes(cr, band, front, 0);
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
  cairo_clip(cr);
  AddLobes(cr, band, LotusBack(front, shape), band.Step() / 2);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// --- teardrops: free-standing drops pointing out or in, with dots between or a drop inside

LobeShape TeardropLobe(int variant, double shape, const Band& band) {
  double gap = band.Apart(kCircleGap);
  bool inward = variant == 1;
  LobeShape lobe = inward ? FreeLobe(band.outer - gap, band.inner + gap, Profile::Teardrop, band, kNeighbourGap + 4, kTeardropAspect)
                          : FreeLobe(band.inner + gap, band.outer - gap, Profile::Teardrop, band, kNeighbourGap + 4, kTeardropAspect);
  lobe.half *= 0.8 + 0.2 * shape;
  return lobe;
}

LobeShape InnerTeardrop(const LobeShape& outer) { return Inside(outer, 0.16, 0.62, 0.5); }

struct Dot {
  double radius;  // centre distance from the page centre
  double size;    // circle radius
};

// The dot between two teardrops, near their tips; as large as the clearances allow.
Dot DotBetweenTeardrops(const Band& band, const LobeShape& lobe) {
  double size = std::min(0.2 * band.Height(), band.outer * std::sin(band.Step() / 2) * 0.4);
  Dot dot{band.outer - band.Apart(kCircleGap) - size, size};
  Point centre = Polar(dot.radius, band.Angle(0) + band.Step() / 2);
  double room = std::min(DistanceToOutline(centre, Outline(lobe, band.Angle(0))), DistanceToOutline(centre, Outline(lobe, band.Angle(1))));
  dot.size = std::min(dot.size, room - band.Apart(kNeighbourGap));
  return dot;
}

bool TeardropsFit(int variant, double shape, const Band& band) {
  LobeShape lobe = TeardropLobe(variant, shape, band);
  if (!Roomy(lobe, band, 1.2, 1.8) || !SpacedWell(lobe, band)) return false;
  if (variant == 2) return 2 * DotBetweenTeardrops(band, lobe).size >= band.Apart(band.minRegion);
  if (variant == 3) {
    LobeShape inner = InnerTeardrop(lobe);
    return Roomy(inner, band, 1, 1.2) && RingBetween(lobe, inner) >= band.Apart(band.minRegion * 0.6);
  }
  return true;
}

void DrawTeardrops(cairo_t* cr, int variant, double shape, const Band& band) {
  LobeShape lobe = TeardropLobe(variant, shape, band);
  AddLobes(cr, band, lobe, 0);
  if (variant == 2) {
    Dot dot = DotBetweenTeardrops(band, lobe);
    for (int k = 0; k < band.count; ++k) AddCircle(cr, Polar(dot.radius, band.Angle(k) + band.Step() / 2), dot.size);
  }
  if (variant == 3) AddLobes(cr, band, InnerTeardrop(lobe), 0);
  cairo_stroke(cr);
}

// --- star rays: concave spikes, all alike or long and short in turn

LobeShape LongRay(int variant, const Band& band) {
  return {band.inner, band.outer, variant == 0 ? band.Step() / 2 : band.Step() / 4, ProfileCurve(Profile::Concave, 0)};
}

LobeShape ShortRay(const LobeShape& longRay, double shape) {
  LobeShape ray = longRay;
  ray.r1 = longRay.RadiusAt(0.5 + 0.15 * shape);
  return ray;
}

bool StarRaysFit(int variant, double shape, const Band& band) {
  LobeShape ray = LongRay(variant, band);
  double base = 2 * band.inner * std::sin(ray.half);
  if (base < band.Apart(band.minRegion) * 1.4 || band.Height() < band.Apart(band.minRegion) * 2) return false;
  if (variant == 0) return true;
  LobeShape shortRay = ShortRay(ray, shape);
  return Length(shortRay) >= band.Apart(band.minRegion) * 1.5 && band.outer - shortRay.r1 >= band.Apart(band.minRegion);
}

void DrawStarRays(cairo_t* cr, int variant, double shape, const Band& band) {
  LobeShape ray = LongRay(variant, band);
  AddLobes(cr, band, ray, 0);
  if (variant == 1) AddLobes(cr, band, ShortRay(ray, shape), band.Step() / 2);
  cairo_stroke(cr);
}

// --- leaves: with a midrib, floating with a leaf inside, or hanging from the outer ring

LobeShape LeafLobe(int variant, double shape, const Band& band) {
  double gap = band.Apart(kCircleGap);
  double r0 = variant == 0 ? band.inner : variant == 1 ? band.inner + gap : band.outer;
  double r1 = variant == 2 ? band.inner + gap : band.outer - gap;
  LobeShape lobe = FreeLobe(r0, r1, Profile::Leaf, band, kNeighbourGap + 4, kLeafAspect);
  lobe.half *= 0.75 + 0.25 * shape;
  return lobe;
}

LobeShape InnerLeaf(const LobeShape& outer) { return Inside(outer, 0.2, 0.8, 0.45); }

bool LeavesFit(int variant, double shape, const Band& band) {
  LobeShape lobe = LeafLobe(variant, shape, band);
  if (!SpacedWell(lobe, band)) return false;
  if (variant == 1) {
    LobeShape inner = InnerLeaf(lobe);
    return Roomy(lobe, band, 1.3, 2.2) && Roomy(inner, band, 1, 1.3) &&
           RingBetween(lobe, inner) >= band.Apart(band.minRegion * 0.6);
  }
  // The midrib halves the leaf.
  return Roomy(lobe, band, 1.6, 1.6);
}

void DrawLeaves(cairo_t* cr, int variant, double shape, const Band& band) {
  LobeShape lobe = LeafLobe(variant, shape, band);
  AddLobes(cr, band, lobe, 0);
  if (variant == 1) {
    AddLobes(cr, band, InnerLeaf(lobe), 0);
  } else {
    AddMidribs(cr, band, lobe);
  }
  cairo_stroke(cr);
}

}  // namespace

bool RadialMotifFits(Motif motif, int variant, double shape, const Band& band) {
  switch (motif) {
    case Motif::Petals: return PetalsFit(variant, shape, band);
    case Motif::Lotus: return LotusFits(variant, shape, band);
    case Motif::Teardrops: return TeardropsFit(variant, shape, band);
    case Motif::StarRays: return StarRaysFit(variant, shape, band);
    case Motif::Leaves: return LeavesFit(variant, shape, band);
    default: return false;
  }
}

void DrawRadialMotif(cairo_t* cr, Motif motif, int variant, double shape, const Band& band) {
  switch (motif) {
    case Motif::Petals: DrawPetals(cr, variant, shape, band); break;
    case Motif::Lotus: DrawLotus(cr, variant, shape, band); break;
    case Motif::Teardrops: DrawTeardrops(cr, variant, shape, band); break;
    case Motif::StarRays: DrawStarRays(cr, variant, shape, band); break;
    case Motif::Leaves: DrawLeaves(cr, variant, shape, band); break;
    default: break;
  }
}

}  // namespace pagegen
