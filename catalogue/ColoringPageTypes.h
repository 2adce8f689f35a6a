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

// The kind's name as the code spells it, for logs and the state report.
constexpr const char* ColoringPageTypeName(ColoringPageTypes kind) {
  switch (kind) {
    case ColoringPageTypes::None: return "None";
    case ColoringPageTypes::CleanColoringPage: return "CleanColoringPage";
    case ColoringPageTypes::LoadedColoringPage: return "LoadedColoringPage";
    case ColoringPageTypes::CleanClearPage: return "CleanClearPage";
    case ColoringPageTypes::LoadedClearPage: return "LoadedClearPage";
    case ColoringPageTypes::CleanMysteryPage: return "CleanMysteryPage";
    case ColoringPageTypes::LoadedMysteryPage: return "LoadedMysteryPage";
    case ColoringPageTypes::CleanCreatedMandala: return "CleanCreatedMandala";
    case ColoringPageTypes::CleanLoadedMandala: return "CleanLoadedMandala";
    case ColoringPageTypes::ColoredLoadedMandala: return "ColoredLoadedMandala";
  }
  return "None";
}
