// Grids: children in cells of one size, `spacing` apart, filled row by row (or column by column)
// from a start corner. The column (or row) count follows the width, or is fixed by a constraint.
// Built on LayoutGroup.
#pragma once

#include "platform/ui/LayoutGroup.h"

namespace eng {

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
  enum class Axis { Horizontal, Vertical };
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 cellSize() const { return cellSize_; }
  void SetCellSize(Vec2 size) { Set(cellSize_, size); }
  Vec2 spacing() const { return spacing_; }
  void SetSpacing(Vec2 spacing) { Set(spacing_, spacing); }
  void SetStartCorner(Corner corner) { Set(startCorner_, corner); }
  void SetStartAxis(Axis axis) { Set(startAxis_, axis); }
  void SetConstraint(Constraint constraint, int count = 2);

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  void SetCellsAlongAxis(int axis);
  int CellsThatFit(int axis) const;

  Vec2 cellSize_{100, 100};
  Vec2 spacing_;
  Corner startCorner_ = Corner::UpperLeft;
  Axis startAxis_ = Axis::Horizontal;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

}  // namespace eng
