// The geometry of a line in its object's local space: one piece per segment and one per end cap.
// The pieces tile the ribbon: a segment's strip is cut at its ends by a butt or a miter line it
// shares with its neighbour, and a filled joint adds a wedge of a disc that closes the gap the turn
// leaves on its outer side, so every point of the ribbon lies in one piece and no seam shows.
// Pure data.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/Math.h"
#include "platform/lines/LineJoins.h"

namespace eng::lines {

// Butt: square to the piece at its end point. Miter: along the bisector of a welded joint.
// Onward: a straight joint, where the piece ends exactly where the next one starts.
enum class Cut : uint8_t { Butt, Miter, Onward };

struct Piece {
  Vec2 a;        // the centre segment's start
  Vec2 b;        // and end: exactly the next piece's start
  Vec2 d{1, 0};  // unit direction along it (outward from the line for a cap)
  Vec2 n{0, 1};  // unit normal towards the texture's top row (left of the line's travel)
  float length = 0;
  float along = 0;  // distance along the line at `a`, where the line texture's repeat is counted
  Vec2 startMiter;  // forward normals of miter cuts
  Vec2 endMiter;
  Cut startCut = Cut::Butt;
  Cut endCut = Cut::Butt;
  bool wedge = false;  // a filled joint at `b`, the next segment heading `onward`
  Vec2 onward;
  float before = 0;  // how far the piece reaches back from `a` along its direction (a miter's corner)
  float after = 0;   // and on from `b` (a miter's corner or the wedge)
  Rect bounds;

  bool operator==(const Piece&) const = default;
};

struct MeshStyle {
  float halfWidth = 0.5f;
  LineJoins joins = LineJoins::None;
  float maxWeldDistance = 0;
  float capLength = 0;  // 0: no caps
  bool operator==(const MeshStyle&) const = default;
};

class LineMesh {
 public:
  enum CapIndex { kStartCap = 0, kEndCap = 1 };

  // Makes the pieces of `points` (the centre points 0 .. end, at least 2 for anything to show),
  // keeping the pieces that lie wholly before point `from`. Returns the local rectangle whose
  // pieces changed, old and new together (empty when nothing did).
  Rect Update(std::span<const Vec2> points, int from, const MeshStyle& style);

  const std::vector<Piece>& segments() const { return segments_; }
  // Caps, when the style has them.
  const std::array<Piece, 2>& caps() const { return caps_; }
  bool hasCaps() const { return style_.capLength > 0 && !segments_.empty(); }
  const MeshStyle& style() const { return style_; }
  // Everything the pieces may touch; false when there is nothing.
  bool Bounds(Rect& out) const {
    out = bounds_;
    return out.width > 0 && out.height > 0;
  }

 private:
  void BuildSegment(std::span<const Vec2> points, int i, float along, Piece& out) const;
  void BuildCaps();
  void SumBounds();

  MeshStyle style_;
  std::vector<Piece> segments_;
  std::vector<Vec2> directions_;  // per segment; a segment too short to have one keeps its neighbour's
  std::array<Piece, 2> caps_;
  Rect bounds_;
};

// Grows `into` by `r` (an empty rectangle grows nothing, and is replaced by `r`).
void Include(Rect& into, const Rect& r);

}  // namespace eng::lines
