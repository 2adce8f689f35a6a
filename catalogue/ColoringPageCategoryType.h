// Kinds of index categories: named content categories of the built-in catalogue, and the special ones.
#pragma once

#include <cstdint>

enum class ColoringPageCategoryType : int32_t {
  NormalContent = 0,
  All = 1,
  Popular = 2,
  OwnDesign = 3,
  Daily = 4,
  New = 5,
  Saved = 6,
  EmptyPage = 7,
  SingleList = 8,  // every catalogue page in one list, when the catalogue has no categories
};
