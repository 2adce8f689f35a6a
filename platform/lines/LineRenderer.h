// Line meshes: named textured ribbons over a point buffer of fixed length, drawn by a LineRenderer
// on the line's own scene object (named after the line, so undo finds it by name). The ribbon is
// meshed in the object's local space (LineMesh.h) and drawn by our own rasteriser (LineRaster.h);
// a change re-meshes only the line's tail and reports just the part of the picture it touched.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/Math.h"
#include "platform/Renderer.h"
#include "platform/lines/LineJoins.h"
#include "platform/lines/LineMesh.h"

namespace eng {

class GameObject;
class RenderContext;
class Texture2D;
class Transform;

namespace lines {
struct TexelPyramid;
}

// End caps are registered once by name: the cap picture is drawn at the line's end and, mirrored,
// at its start; the line picture (may be null) is what the cap's line would use, and is drawn by
// a line with this cap that has no texture of its own. Registering a name again replaces it.
void RegisterEndCap(const std::string& name, std::shared_ptr<Texture2D> lineTexture,
                    std::shared_ptr<Texture2D> capTexture);
bool HasEndCap(const std::string& name);

class LineRenderer : public Renderer {
 public:
  // A new scene object `name` (under `parent`, or a scene root) carrying the line: `pointCount`
  // points, all (0, 0) at first, `width` pixels wide, continuous, with `joins`.
  static LineRenderer* Create(const std::string& name, int pointCount, float width, LineJoins joins,
                              Transform* parent = nullptr);
  // Destroys the line's object (deferred, as every destroy).
  static void Destroy(LineRenderer* line);
  static void Destroy(const std::vector<LineRenderer*>& lines);

  // The point buffer, in world units (screen pixels) as last written; its length never changes.
  std::vector<Vec2>& points();
  int pointCount() const;

  // The texture runs across the width (its rows) and repeats along the length (its columns).
  void SetTexture(std::shared_ptr<Texture2D> texture);
  // 1 keeps the texture's aspect: a 256 x 64 texture repeats every 4 widths of length.
  void SetTextureScale(float scale);
  void SetEndCap(const std::string& name);  // "" for none
  void SetColor(Color color);               // one colour for the whole line
  // One colour per segment (pointCount - 1 entries); `smooth` blends neighbouring segments.
  void SetColors(const std::vector<Color>& colors, bool smooth);
  // Width in world units (screen pixels) at the time of the next Draw().
  void SetWidth(float width);
  void SetJoins(LineJoins joins);
  void SetMaxWeldDistance(float distance);
  // Points at the drawn end that are re-meshed on each Draw (the rest of the mesh is kept); 0: all.
  void SetEndPointsUpdate(int count);
  // Segments 0 .. index - 1 are drawn (from the next Draw()).
  void SetDrawEnd(int index);
  int drawEnd() const;

  // Catmull-Rom spline through `controls`, `segments` segments, written into the buffer from
  // `startIndex` (segments + 1 points); centripetal on request. False when it would not fit.
  bool MakeSpline(const std::vector<Vec2>& controls, int segments, int startIndex, bool centripetal = false);
  // An ellipse of `segments` segments written from `startIndex` (segments + 1 points, closed).
  bool MakeEllipse(Vec2 centre, float xRadius, float yRadius, int segments, int startIndex);

  // Rebuilds the mesh from the buffer: the points are world positions at the time of the call; the
  // mesh is kept in the object's local space, so it follows its object (and parent) afterwards.
  void Draw();

  float width() const { return width_; }
  LineJoins joins() const { return joins_; }
  Color color() const { return color_; }
  const std::string& endCap() const { return endCap_; }

  bool LocalBounds(Rect& out) const override;
  void Draw(RenderContext& context) const override;
  bool ChangedSince(uint64_t stamp) const override;
  bool ChangedRect(uint64_t stamp, Rect& localOut) const override;
  void PrepareDraw() const override;
  bool DrawsOffMainThread() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;

 private:
  lines::MeshStyle Style() const;
  const std::shared_ptr<Texture2D>& LineTexture() const;
  void Restyle();
  void ChangedWhole();
  void ChangedWithin(const Rect& local);

  std::vector<Vec2> points_;
  std::vector<Vec2> meshPoints_;  // the mesh's centre points in local space, 0 .. its drawn end
  float meshScale_ = 1;           // world units per local unit when the mesh was made
  lines::LineMesh mesh_;
  std::shared_ptr<Texture2D> texture_;
  float textureScale_ = 1;
  std::string endCap_;
  std::shared_ptr<Texture2D> capLineTexture_;
  std::shared_ptr<Texture2D> capTexture_;
  Color color_ = Color::White();
  std::vector<Color> colors_;
  bool smoothColors_ = false;
  float width_ = 1;
  LineJoins joins_ = LineJoins::None;
  float maxWeldDistance_ = 0;
  int endPointsUpdate_ = 0;
  int drawEnd_ = 0;

  // What changed and where, newest last, for ChangedRect.
  std::vector<std::pair<uint64_t, Rect>> changes_;
  uint64_t wholeChanged_ = 0;  // the last change that touched all of the line
  uint64_t forgotten_ = 0;     // the newest change dropped from `changes_`

  mutable std::shared_ptr<const lines::TexelPyramid> lineTexels_;
  mutable std::shared_ptr<const lines::TexelPyramid> capTexels_;
};

}  // namespace eng
