#include "catalogue/ColoringPageModel.h"

using K = ColoringPageTypes;

bool ColoringPageModel::IsSavedDrawing() const {
  K k = ColoringPageType;
  return k == K::LoadedColoringPage || k == K::LoadedClearPage || k == K::LoadedMysteryPage || k == K::ColoredLoadedMandala;
}

bool ColoringPageModel::IsMysteryDrawing() const {
  return ColoringPageType == K::CleanMysteryPage || ColoringPageType == K::LoadedMysteryPage;
}

bool ColoringPageModel::IsCreatedMandala() const {
  K k = ColoringPageType;
  return k == K::CleanCreatedMandala || k == K::CleanLoadedMandala || k == K::ColoredLoadedMandala;
}

bool ColoringPageModel::IsClearColoringPage() const {
  return ColoringPageType == K::CleanClearPage || ColoringPageType == K::LoadedClearPage;
}
