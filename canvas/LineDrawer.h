// The line tool: a finger stroke becomes a smooth textured ribbon in the current colour or in
// rainbow colours. Each stroke piece is one line object named "MyLine-<counter>"; a prepared line
// always waits for the next stroke, and every line is made under `parentTransform`.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "canvas/IDrawer.h"
#include "canvas/StrokeFitter.h"
#include "canvas/StrokeLines.h"
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/lines/LineRenderer.h"

namespace eng {
class Texture2D;
class Transform;
}  // namespace eng

class LineDrawer : public eng::Component, public IDrawer {
 public:
  static constexpr int maxNumberOffPointsPerLine = 300;
  static constexpr const char* LINE_NAME_PREFIX = "MyLine-";
  static constexpr const char* START_MATERIAL = "glow";

  // Scene values.
  StrokeSettings settings;
  eng::Transform* parentTransform = nullptr;

  bool WantsUpdate() const override { return false; }

  const std::string& SortingLayer() const override { return sortingLayer; }
  void SetSortingLayer(const std::string& layer) override { sortingLayer = layer; }
  void AppStart() override;
  void InitObject() override;
  void ActivateDrawer() override;
  void ClearObjects() override;
  void DrawBegin(eng::Vec2 touchPosition, int sortingOrder) override;
  void DrawMove(eng::Vec2 touchPosition) override;
  void DrawEnd() override;
  void CancelCurrentDrawingAction() override;
  void ChangeColor() override;

  // The brushes by name, with the resource path of each one's line texture, in their table order.
  struct BrushInfo {
    const char* name;
    const char* lineTexture;
  };
  static std::vector<BrushInfo> Brushes();
  // Selects a brush by name ("ThickLine", "spray", "glow", ...); an unknown name keeps the brush.
  void SetMaterial(const std::string& materialName);
  std::string Material() const;
  void ActivateRainbow();
  bool UseRainbow() const { return useRainbow; }

  float LineThicknessPromilOffScreenHeight() const { return lineThicknessPromilOffScreenHeight; }
  void SetLineThicknessPromilOffScreenHeight(float promil);
  float LineThicknessRelativePercentage() const { return lineThicknessRelativePercentage; }
  void SetLineThicknessRelativePercentage(float percentage);
  float LineThickness() const { return lineThickness; }
  // The width in whole pixels for a screen of `screenHeight`, halves to even, at least 1.
  static float ThicknessFor(int screenHeight, float promil, float percentage);

  // Red, yellow, green, blue, magenta, then red again; any other colour is followed by red.
  static eng::Color NextRainbowColor(eng::Color color);
  // The rainbow moves on one colour: entries from `startID` blend from the current colour to the
  // next over `n` segments, the rest up to `startID + total` take the next one.
  void setNextRainbowColor(int startID, int n, int total);
  eng::Color RainbowColor() const { return rainbowColor; }
  const std::vector<eng::Color>& RainbowColors() const { return rainbowColors; }

  eng::Color CurColor() const { return curColor; }
  // The prepared line, or the line being drawn.
  eng::LineRenderer* CurrentLine() const { return lines.Current(); }
  // The lines shown (not those undo keeps hidden for redo), the prepared one last.
  std::vector<eng::LineRenderer*> Lines() const;
  // The finished line pieces still on the canvas.
  int FinishedLineCount() const;
  const std::shared_ptr<eng::Texture2D>& CurrentLineTexture() const;

 private:
  void LoadBrushes();
  bool SelectBrush(const std::string& materialName);
  void InitDrawer();
  void VectroPerformanceInit();
  void SetPropertiesOffCurrentLine(bool recreate);
  void SetThickness();
  void DrawStartLine();
  void ReplaceLostLine();
  void ApplyColors();
  void ResetStroke();
  std::string CurrentEndCap() const;

  std::string sortingLayer = "Background";
  StrokeLines lines{LINE_NAME_PREFIX};
  StrokeFitter fitter;
  eng::Vec2 pointStartTouch;
  int sortingOrderStartTouch = 0;
  bool busyWithDrawing = false;
  bool startLineDrawn = false;
  bool VectroPerformanceInitDone = false;
  // The warm-up's strokes are not the user's: they record no undo entries.
  bool warmingUp = false;

  eng::Color curColor{0, 0, 1, 1};
  bool useRainbow = false;
  eng::Color rainbowColor{1, 0, 0, 1};
  std::vector<eng::Color> rainbowColors = std::vector<eng::Color>(maxNumberOffPointsPerLine - 1, rainbowColor);

  size_t brush = 0;
  std::vector<std::shared_ptr<eng::Texture2D>> brushTextures;
  eng::LineJoins currentJoinType = eng::LineJoins::Weld;

  float lineThickness = 1;
  float lineThicknessPromilOffScreenHeight = 10;
  float lineThicknessRelativePercentage = 100;
};
