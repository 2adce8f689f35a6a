// Thumbnail writers: a picture scaled to the thumbnail size and written as JPEG at quality 80.
#pragma once

#include <string_view>

#include "platform/Texture.h"

class QuorvelImageUtils {
 public:
  // Reads a PNG or JPEG file below the data folder; false (and an information line) on failure.
  static bool CreateThumbnail(std::string_view origFilename, std::string_view thumbFilename, int width, int height);
  // The same from a texture in memory, which is resized in place.
  static bool CreateThumbnail(eng::Texture2D& texture, std::string_view thumbFilename, int width, int height);
};
