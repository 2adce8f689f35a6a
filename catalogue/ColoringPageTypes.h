// Kinds of pages and drawings, stored in catalogue and saved-drawing records.
#pragma once

#include <cstdint>

enum class ColoringPageTypes : int32_t {
  None = 0,
  CleanColoringPage = 1,
  LoadedColoringPage = 2,
  CleanClearPage = 3,
  LoadedClearPage = 4,
  CleanMysteryPage = 5,
  LoadedMysteryPage = 6,
  CleanCreatedMandala = 7,
  CleanLoadedMandala = 8,
  ColoredLoadedMandala = 9,
};
