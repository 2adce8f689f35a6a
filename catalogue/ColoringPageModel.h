// A page the user can open: its name (the page picture's resource name for catalogue pages) and
// kind, with the kind groups the canvas and saving ask about.
#pragma once

#include <string>
#include <utility>

#include "catalogue/ColoringPageTypes.h"

class ColoringPageModel {
 public:
  ColoringPageModel(std::string name, ColoringPageTypes kind) : Name(std::move(name)), ColoringPageType(kind) {}

  std::string Name;
  ColoringPageTypes ColoringPageType;

  bool IsSavedDrawing() const;
  bool IsMysteryDrawing() const;
  bool IsCreatedMandala() const;
  bool IsClearColoringPage() const;
  bool IsNormalColoringPage() const { return !IsClearColoringPage(); }
};
