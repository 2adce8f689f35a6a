// The saved record of one stamp on a drawing (fields in the order they are written).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

struct StampSaveObject {
  float posX = 0;  // kept in the record, never used
  float posY = 0;
  float relPosX = 0;  // position as fractions of the page
  float relPosY = 0;
  float width = 0;  // size as fractions of the page
  float height = 0;
  std::optional<float> rotZ;   // degrees
  std::optional<float> flipX;  // scale factors of the stamp picture, negative when mirrored
  std::optional<float> flipY;
  std::string spriteName;
  int32_t sortingOrder = 0;  // shared with the text records, from 0

  StampSaveObject() = default;
  // Logs the position it stores.
  StampSaveObject(float relPosX, float relPosY, float width, float height, float rotZ, float flipX, float flipY,
                  std::string spriteName, int32_t sortingOrder);

  // Whether a saved flip factor mirrors the picture: any negative one does, since older drawings
  // saved it mid-bounce (-0.95). An absent or non-finite factor does not.
  static bool IsMirrored(const std::optional<float>& flip);

  // Visits every field in record order with its element name (reading and writing share it).
  template <class Visitor>
  void VisitFields(Visitor&& visit) {
    visit("posX", posX);
    visit("posY", posY);
    visit("relPosX", relPosX);
    visit("relPosY", relPosY);
    visit("width", width);
    visit("height", height);
    visit("rotZ", rotZ);
    visit("flipX", flipX);
    visit("flipY", flipY);
    visit("spriteName", spriteName);
    visit("sortingOrder", sortingOrder);
  }
};
