/*
 * Sizes and places children in a grid in four passes: width request, width layout, height request,
 * height layout. The order matters, because a flexible grid derives its column count from the
 * rectangle's current width, which must be settled before rows are counted. The horizontal layout
 * pass only pins anchors and sets sizes; the vertical one computes both coordinates of each child.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/GameObject.h"

namespace eng {

namespace {

// Rounds up: 7 children in lines of 3 give (7 + 2) / 3 = 3 lines. A divisor of zero or less
// returns `a` itself.
int CeilDiv(int a, int b) { return b > 0 ? (a + b - 1) / b : a; }

}  // namespace

void GridLayoutGroup::SetConstraint(Constraint constraint, int count) {
  Set(constraint_, constraint);
  Set(constraintCount_, std::max(count, 1));
}

// n cells need only n - 1 gaps, so one gap is added before dividing by cell plus gap: 320 units
// with cells of 100 and gaps of 10 give 330 / 110 = 3. The small constant keeps float rounding
// from losing an exact fit, and the result is never below 1.
int GridLayoutGroup::CellsThatFit(int axis) const {
  Rect r = transform()->rect();
  float size = axis == 0 ? r.width - padding().horizontal() : r.height - padding().vertical();
  float cell = axis == 0 ? cellSize_.x + spacing_.x : cellSize_.y + spacing_.y;
  float gap = axis == 0 ? spacing_.x : spacing_.y;
  if (cell <= 0) return INT_MAX;
  return std::max(1, static_cast<int>(std::floor((size + gap + 0.001f) / cell)));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  int count = static_cast<int>(rectChildren().size());
  int minColumns = 1, preferredColumns;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraintCount_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, constraintCount_);
  } else {
    // Aims for a roughly square grid: 10 children prefer 4 columns, while the minimum stays at 1.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  auto width = [&](int columns) {
    return padding().horizontal() + (cellSize_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  int count = static_cast<int>(rectChildren().size());
  int rows;
  if (constraint_ == Constraint::FixedColumnCount) rows = CeilDiv(count, constraintCount_);
  else if (constraint_ == Constraint::FixedRowCount) rows = constraintCount_;
  else rows = CeilDiv(count, CellsThatFit(0));
  float height = padding().vertical() + (cellSize_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  int count = static_cast<int>(children.size());
  // Sizes are set with the horizontal pass; positions need both counts, so they wait for the vertical one.
  if (axis == 0) {
    // Both anchors sit on the parent's top-left corner, so sizeDelta is the child's size. The
    // comparisons skip setters that would change nothing.
    for (Transform* child : children) {
      if (child->anchorMin() != Vec2{0, 1} || child->anchorMax() != Vec2{0, 1}) child->SetAnchors({0, 1}, {0, 1});
      if (child->sizeDelta() != cellSize_) child->SetSizeDelta(cellSize_);
    }
    return;
  }
  int columns = 1, rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraintCount_;
    if (count > columns) rows = CeilDiv(count, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraintCount_;
    if (count > rows) columns = CeilDiv(count, rows);
  } else {
    columns = CellsThatFit(0);
    rows = CellsThatFit(1);
  }
  // Relies on the order of the Corner values: odd ones are on the right, and those from 2 up are
  // at the bottom.
  int cornerX = static_cast<int>(startCorner_) % 2, cornerY = static_cast<int>(startCorner_) / 2;
  // Only the occupied block is aligned: 2 children with room for 5 columns use 2 columns.
  int perLine, usedColumns, usedRows;
  if (startAxis_ == Axis::Horizontal) {
    perLine = columns;
    usedColumns = std::clamp(columns, 1, std::max(count, 1));
    usedRows = std::clamp(rows, 1, std::max(CeilDiv(count, perLine), 1));
  } else {
    perLine = rows;
    usedRows = std::clamp(rows, 1, std::max(count, 1));
    usedColumns = std::clamp(columns, 1, std::max(CeilDiv(count, perLine), 1));
  }
  Vec2 required{usedColumns * cellSize_.x + (usedColumns - 1) * spacing_.x,
                usedRows * cellSize_.y + (usedRows - 1) * spacing_.y};
  Vec2 start{GetStartOffset(0, required.x), GetStartOffset(1, required.y)};
  for (int i = 0; i < count; ++i) {
    int x = startAxis_ == Axis::Horizontal ? i % perLine : i / perLine;
    int y = startAxis_ == Axis::Horizontal ? i / perLine : i % perLine;
    // Mirrors the index within the used block, so with 3 columns the first child lands in column
    // 2.
    if (cornerX == 1) x = usedColumns - 1 - x;
    if (cornerY == 1) y = usedRows - 1 - y;
    Transform& child = *children[static_cast<size_t>(i)];
    SetChildAlongAxis(child, 0, start.x + (cellSize_.x + spacing_.x) * x, cellSize_.x);
    SetChildAlongAxis(child, 1, start.y + (cellSize_.y + spacing_.y) * y, cellSize_.y);
  }
}

}  // namespace eng
