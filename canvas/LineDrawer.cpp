/*
 * Turns touch calls into line objects: DrawBegin only remembers the start, the first DrawMove or
 * DrawEnd opens a piece on the line already prepared, and StrokeFitter writes its points. Ending
 * or cancelling a piece clears the stroke state and then prepares the next line through
 * InitObject. Brush, colour and width are held in fields that a newly prepared line takes over, so
 * a change made during a stroke can wait there for the next piece. AppStart comes first, since it
 * loads the brush textures and prepares the first line.
 */
#include "canvas/LineDrawer.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "canvas/DrawerMain.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Texture.h"

using eng::LineJoins;
using eng::LineRenderer;
using eng::Vec2;

namespace {

// SelectBrush looks a brush up by `name`. Where `capsOnStrokes` is false, strokes are prepared
// without an end cap and DrawEnd adds it only for a dot, as with "hearts".
struct Brush {
  const char* name;
  const char* lineTexture;
  const char* capTexture;
  const char* endCap;
  bool capsOnStrokes;
  LineJoins joins;
};

// `brush` indexes both this table and `brushTextures`, which LoadBrushes fills in the same order.
constexpr Brush kBrushes[] = {
    {"ThickLine", "LineTextures/thickline", "LinecapTextures/thickLine", "RoundedEnd_Thick", true, LineJoins::Fill},
    {"spray", "LineTextures/spray", "LinecapTextures/spray", "RoundedEnd_spray", true, LineJoins::Weld},
    {"glow", "LineTextures/glow", "LinecapTextures/glow", "RoundedEnd_glow", true, LineJoins::Weld},
    {"stripes", "LineTextures/stripes", "LinecapTextures/stripes", "RoundedEnd_stripes", true, LineJoins::Weld},
    {"hearts", "LineTextures/hearts", "LinecapTextures/hearts", "RoundedEnd_hearts", false, LineJoins::Weld},
    {"stars", "LineTextures/stars", "LinecapTextures/stars", "RoundedEnd_stars", false, LineJoins::Weld},
    {"circles", "LineTextures/circles", "LinecapTextures/circles", "RoundedEnd_circles", false, LineJoins::Weld},
    {"slingers", "LineTextures/slingers", "LinecapTextures/slingers", "RoundedEnd_slingers", false, LineJoins::Weld},
};

constexpr eng::Color kRainbow[] = {
    {1, 0, 0, 1}, {1, 235.0f / 255, 4.0f / 255, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 1, 1}};

// The warm-up's throw-away strokes.
constexpr int kWarmUpStrokes = 5;
constexpr int kWarmUpSortingOrder = 10;

}  // namespace

void LineDrawer::AppStart() {
  // One colour for each segment: 300 points have 299 segments between them.
  rainbowColors.assign(maxNumberOffPointsPerLine - 1, rainbowColor);
  LoadBrushes();
  SelectBrush(START_MATERIAL);
  InitDrawer();
}

std::vector<LineRenderer*> LineDrawer::Lines() const {
  std::vector<LineRenderer*> shown = lines.Live();
  std::erase_if(shown, [](const LineRenderer* line) { return !line->gameObject()->activeSelf(); });
  return shown;
}

int LineDrawer::FinishedLineCount() const {
  std::vector<LineRenderer*> shown = Lines();
  return static_cast<int>(
      std::count_if(shown.begin(), shown.end(), [this](const LineRenderer* line) { return line != lines.Current(); }));
}

// A brush whose line picture is missing draws a plain ribbon.
void LineDrawer::LoadBrushes() {
  brushTextures.clear();
  for (const Brush& b : kBrushes)
    brushTextures.push_back(StrokeLines::LoadBrush(b.endCap, b.lineTexture, b.capTexture));
}

bool LineDrawer::SelectBrush(const std::string& materialName) {
  for (size_t i = 0; i < std::size(kBrushes); ++i) {
    if (materialName != kBrushes[i].name) continue;
    brush = i;
    currentJoinType = kBrushes[i].joins;
    return true;
  }
  eng::Log::Warning("DrawLine: no brush \"" + materialName + "\"; keeping \"" + Material() + "\".");
  return false;
}

void LineDrawer::SetMaterial(const std::string& materialName) {
  if (SelectBrush(materialName) && lines.Current()) SetPropertiesOffCurrentLine(true);
}

std::string LineDrawer::Material() const { return kBrushes[brush].name; }

std::vector<LineDrawer::BrushInfo> LineDrawer::Brushes() {
  std::vector<BrushInfo> brushes;
  for (const Brush& b : kBrushes) brushes.push_back({b.name, b.lineTexture});
  return brushes;
}

const std::shared_ptr<eng::Texture2D>& LineDrawer::CurrentLineTexture() const {
  // Static, so that a valid reference can be returned even before the brushes are loaded.
  static const std::shared_ptr<eng::Texture2D> none;
  return brush < brushTextures.size() ? brushTextures[brush] : none;
}

std::string LineDrawer::CurrentEndCap() const { return kBrushes[brush].endCap; }

// The first call goes through the warm-up, which calls back here at its end; only that second pass
// prepares the user's line. As the lines are already destroyed, SetThickness just computes the
// width InitObject will use.
void LineDrawer::InitDrawer() {
  eng::Log::Info("Line: InitDrawer");
  lines.DestroyAll();
  ResetStroke();
  SetThickness();
  if (!VectroPerformanceInitDone) {
    VectroPerformanceInit();
    return;
  }
  InitObject();
}

// The line library's first-use cost is paid at start instead of at the first real stroke.
void LineDrawer::VectroPerformanceInit() {
  eng::Log::Info("DrawLine: Init");
  warmingUp = true;
  InitObject();
  const float width = static_cast<float>(eng::Screen::width()), height = static_cast<float>(eng::Screen::height());
  for (int i = 0; i < kWarmUpStrokes; ++i) {
    DrawBegin({10, width / 2}, kWarmUpSortingOrder);
    DrawMove({height / 2, width / 2});
    DrawMove({height / 2, 10});
    DrawEnd();
  }
  warmingUp = false;
  // Set before InitDrawer runs again, or the two would call each other without end. That second
  // run also destroys the warm-up lines and restarts their numbering.
  VectroPerformanceInitDone = true;
  InitDrawer();
}

void LineDrawer::InitObject() {
  eng::Log::Info("DrawLine: InitObject");
  // DrawEnd clears busyWithDrawing before it calls InitObject, so the two do not recurse further.
  if (busyWithDrawing) {
    DrawEnd();  // which prepares the next line
    return;
  }
  lines.Prepare(maxNumberOffPointsPerLine, lineThickness, currentJoinType, parentTransform);
  SetPropertiesOffCurrentLine(false);
}

void LineDrawer::SetPropertiesOffCurrentLine(bool recreate) {
  eng::Log::Info("DrawLine: SetProperties");
  if (recreate) {
    if (busyWithDrawing) {
      DrawEnd();
    } else {
      // Taken before InitObject makes another line current; otherwise the unused line could no
      // longer be destroyed here.
      LineRenderer* previous = lines.Current();
      InitObject();
      LineRenderer::Destroy(previous);
    }
  }
  LineRenderer* line = lines.Current();
  if (!line) return;
  line->SetTexture(CurrentLineTexture());
  line->SetEndCap(kBrushes[brush].capsOnStrokes ? CurrentEndCap() : "");
  line->SetTextureScale(1);
  ApplyColors();
  line->SetWidth(lineThickness);
  line->SetJoins(currentJoinType);
  line->SetEndPointsUpdate(settings.numberOfSegmentsBetweenPoints * (StrokeFitter::noOfPointsForSplineCalculation + 1));
  line->SetMaxWeldDistance(settings.maxWeldDistanceAsFactorOfLineThickness * lineThickness);
}

void LineDrawer::ApplyColors() {
  LineRenderer* line = lines.Current();
  if (!line) return;
  if (useRainbow) line->SetColors(rainbowColors, true);
  else line->SetColor(curColor);
}

// Rounded with the default rounding mode, which takes halves to the even neighbour.
float LineDrawer::ThicknessFor(int screenHeight, float promil, float percentage) {
  // With promil 10 and percentage 100, a height of 1080 gives 10 * 810 * 100 / 100000 = 8.1, so 8;
  // a height of 600 gives 4.5, which rounds to the even 4.
  double width = static_cast<double>(promil) * (screenHeight * 0.75) * static_cast<double>(percentage) / 100000.0;
  return std::max(1.0f, static_cast<float>(std::nearbyint(width)));
}

void LineDrawer::SetThickness() {
  lineThickness =
      ThicknessFor(eng::Screen::height(), lineThicknessPromilOffScreenHeight, lineThicknessRelativePercentage);
  LineRenderer* line = lines.Current();
  // The line being drawn keeps its width, matching the one the fitter copied when the piece began;
  // the next line gets the new width from InitObject.
  if (!line || busyWithDrawing) return;
  line->SetWidth(lineThickness);
  line->SetMaxWeldDistance(settings.maxWeldDistanceAsFactorOfLineThickness * lineThickness);
}

void LineDrawer::SetLineThicknessPromilOffScreenHeight(float promil) {
  lineThicknessPromilOffScreenHeight = promil;
  SetThickness();
}

void LineDrawer::SetLineThicknessRelativePercentage(float percentage) {
  lineThicknessRelativePercentage = percentage;
  SetThickness();
}

// Unlike ChangeColor, this leaves the rainbow on if it was active.
void LineDrawer::ActivateDrawer() {
  eng::Log::Info("DrawLine: ActivateDrawer");
  eng::Color color = DrawerMain::Instance()->CurColor();
  if (color == curColor) return;
  curColor = color;
  if (!busyWithDrawing) ApplyColors();
}

void LineDrawer::ChangeColor() {
  curColor = DrawerMain::Instance()->CurColor();
  useRainbow = false;
  if (!busyWithDrawing) ApplyColors();
}

void LineDrawer::ActivateRainbow() {
  useRainbow = true;
  // Overrides the brush's own join, such as Fill for "ThickLine", until a brush is selected again.
  currentJoinType = LineJoins::Weld;
  if (!busyWithDrawing) SetPropertiesOffCurrentLine(false);
}

// Exact comparison is enough because `rainbowColor` only holds table entries; blends go into
// `rainbowColors` alone. After magenta, index 4, (4 + 1) % 5 leads back to red.
eng::Color LineDrawer::NextRainbowColor(eng::Color color) {
  for (size_t i = 0; i < std::size(kRainbow); ++i)
    if (color == kRainbow[i]) return kRainbow[(i + 1) % std::size(kRainbow)];
  return kRainbow[0];
}

// With startID 4, n 4 and total 8, entries 4 to 7 get blends of 0.25, 0.5, 0.75 and 1, and entries
// 8 to 12 the full next colour. The next ordinary fit starts at 8 and blends onward from there.
// Indices outside the table end the work.
void LineDrawer::setNextRainbowColor(int startID, int n, int total) {
  const eng::Color from = rainbowColor, to = NextRainbowColor(rainbowColor);
  rainbowColor = to;
  const int size = static_cast<int>(rainbowColors.size());
  for (int i = 1; i <= n; ++i) {
    int index = startID + i - 1;
    if (index < 0 || index >= size) return;
    rainbowColors[static_cast<size_t>(index)] =
        eng::Color::Lerp(from, to, static_cast<float>(i) / static_cast<float>(n));
  }
  for (int k = n; k <= total; ++k) {
    int index = startID + k;
    if (index < 0 || index >= size) return;
    rainbowColors[static_cast<size_t>(index)] = to;
  }
}

void LineDrawer::DrawBegin(Vec2 touchPosition, int sortingOrder) {
  eng::Log::Info("DrawLine: Begin");
  pointStartTouch = touchPosition;
  sortingOrderStartTouch = sortingOrder;
}

void LineDrawer::DrawStartLine() {
  eng::Log::Info("DrawLine: Start");
  if (busyWithDrawing) DrawEnd();
  LineRenderer* line = lines.Current();
  busyWithDrawing = true;
  // The piece works on copies, so its spacing and corner rules stay the same until it ends.
  fitter.settings = settings;
  fitter.lineThickness = lineThickness;
  fitter.Start(pointStartTouch);
  if (!warmingUp) StrokeLines::RecordCreated(line->gameObject());
  startLineDrawn = true;
  if (useRainbow) {
    rainbowColor = NextRainbowColor(rainbowColor);
    // Entry 0 colours the first segment; the fit of the second point writes entry 1.
    rainbowColors.front() = rainbowColor;
  }
  StrokeLines::SetOrder(line, sortingLayer, sortingOrderStartTouch);
}

// Undone while it was being drawn (Ctrl+Z during a stroke): the stroke goes on in a fresh line.
void LineDrawer::ReplaceLostLine() {
  if (lines.Current()) return;
  // Read before ResetStroke clears the fitter. With startLineDrawn cleared too, the caller then
  // opens a new piece at this point.
  if (busyWithDrawing) pointStartTouch = fitter.PrevPoint();
  ResetStroke();
  InitObject();
}

void LineDrawer::DrawMove(Vec2 touchPosition) {
  ReplaceLostLine();
  if (startLineDrawn && fitter.NearlyFull(maxNumberOffPointsPerLine)) {
    // Saved before DrawEnd clears the fitter; the new piece starts at this point with the same
    // order, so a long stroke continues without a gap.
    const Vec2 at = fitter.PrevPoint();
    const int order = sortingOrderStartTouch;
    DrawEnd();
    DrawBegin(at, order);
  }
  if (!startLineDrawn) DrawStartLine();
  LineRenderer* line = lines.Current();
  StrokeFitter::Fit fit;
  if (!fitter.Add(touchPosition, *line, fit)) return;
  if (useRainbow) {
    if (fit.spline) setNextRainbowColor(fit.firstIndex, fit.perInterval, fit.segments);
    else rainbowColors[static_cast<size_t>(fit.firstIndex)] = rainbowColor;
    ApplyColors();
  }
  line->Draw();
}

// A piece with fewer than two accepted points, such as a tap, becomes a dot here. Longer pieces
// were already drawn by DrawMove and need only the reset.
void LineDrawer::DrawEnd() {
  eng::Log::Info("DrawLine: End");
  ReplaceLostLine();
  if (!startLineDrawn) DrawStartLine();
  LineRenderer* line = lines.Current();
  if (fitter.PointCounter() < 2) {
    // The tiny offset gives the segment a direction, which a zero length would not have.
    fitter.WriteDot(*line, {-0.001f, 0});
    if (!kBrushes[brush].capsOnStrokes) line->SetEndCap(CurrentEndCap());
    if (useRainbow) {
      rainbowColor = NextRainbowColor(rainbowColor);
      rainbowColors[0] = rainbowColors[1] = rainbowColor;
      ApplyColors();
    }
    line->Draw();
    StrokeLines::SetOrder(line, sortingLayer, sortingOrderStartTouch);
  }
  // Must come before InitObject, which would otherwise find the stroke still busy and call DrawEnd
  // again.
  ResetStroke();
  InitObject();
}

void LineDrawer::ResetStroke() {
  fitter.Reset();
  busyWithDrawing = false;
  startLineDrawn = false;
}

void LineDrawer::CancelCurrentDrawingAction() {
  // Comes before DestroyCurrent because it needs the line's object. A line that was only prepared
  // has no undo entry yet, hence the startLineDrawn test.
  if (LineRenderer* line = lines.Current(); line && startLineDrawn) StrokeLines::ForgetCreated(line->gameObject());
  ResetStroke();
  lines.DestroyCurrent();
  InitObject();
}

void LineDrawer::ClearObjects() {
  eng::Log::Info("DrawLine: ClearObjects");
  // The counter restarts at -1 and the first Prepare makes it 0, so at 0 no further line has been
  // prepared since.
  if (lines.Counter() == 0) return;
  eng::Log::Info("DrawLine: ClearObjects2");
  lines.DestroyAll();
  eng::Log::Info("DrawLine: ClearObjects3");
  InitDrawer();
}
