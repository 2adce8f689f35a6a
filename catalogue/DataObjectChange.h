// What changed on a page, as told to the views that show it.
#pragma once

#include <cstdint>

enum class DataObjectChange : int32_t {
  UI = 0,               // a shown property
  Update = 1,           // the thumbnail
  MoveToTopOfPage = 2,  // the page goes to the front of its list
};
