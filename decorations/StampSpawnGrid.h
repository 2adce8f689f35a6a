// Where tapped stamps appear: a grid of square cells a tenth of the screen height wide, centred
// between 20 % and 80 % of the screen width, three rows stepping down from two thirds up. The
// next place moves along a row, then down; after the third row it starts over.
#pragma once

#include "platform/Math.h"

class StampSpawnGrid {
 public:
  StampSpawnGrid(int screenWidth, int screenHeight);

  eng::Vec3 GetNextPositionOnSpawnGrid();
  void ResetStampSpawnGrid() { index_ = {0, 0}; }

  int columns() const { return columns_; }
  float cellSize() const { return cell_; }

 private:
  int screenWidth_;
  int screenHeight_;
  float cell_;
  int columns_;
  struct Index {
    int column = 0;
    int row = 0;
  } index_;
};
