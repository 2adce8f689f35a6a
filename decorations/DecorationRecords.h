// Saved stamp and text records turned back into placements the managers build objects from. A
// record is read defensively: a picture or font name is looked up among the loaded ones only,
// and a number that is not finite or out of range is replaced by a sound value with one warning,
// so a damaged record restores what it can.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {
class Sprite;
class Transform;
}  // namespace eng
class StampObject;
class TextObject;
struct StampSaveObject;
struct TextSaveObject;

struct RecordRestoreContext {
  eng::Rect layer;  // the saved-picture layer in world units
  int screenHeight = 0;
  // The main camera's conversion, for the oldest records that kept screen pixels.
  std::function<eng::Vec3(eng::Vec3)> screenToWorld = [](eng::Vec3 p) { return p; };
  std::function<float()> random01 = [] { return 0.5f; };   // uniform in [0, 1)
  std::function<int()> randomDistance = [] { return 0; };  // a whole number from -200 to 199
};

// Where a restored object goes. Outside the layer it is put near the layer's middle instead
// (`outsideLayer`, at local position `outsideLocalPosition`).
struct DecorationPlacement {
  eng::Vec3 position;  // world, z = -2
  eng::Vec2 size;      // the container's size in world units
  float rotationZ = 0;
  bool outsideLayer = false;
  eng::Vec3 outsideLocalPosition;
};

struct StampRestore {
  DecorationPlacement placement;
  std::shared_ptr<eng::Sprite> sprite;
  eng::Vec2 flip{1, 1};  // -1 where the picture is mirrored
};

struct TextRestore {
  DecorationPlacement placement;
  eng::Color color = eng::Color::Black();
  std::string font;  // one of the Latin fonts, or the non-Latin one
  int fontStyle = 0;
  std::string text;  // plain words, drawn as they are
  bool isNonLatin = false;
};

using SpriteLookup = std::function<std::shared_ptr<eng::Sprite>(const std::string& name)>;

// Empty, with one warning, when the record names no loaded picture: nothing is built for it.
std::optional<StampRestore> RestoreStamp(const StampSaveObject& record, const RecordRestoreContext& context,
                                         const SpriteLookup& sprites);
TextRestore RestoreText(const TextSaveObject& record, const RecordRestoreContext& context);

// The stamps and texts of one drawing in the order they are restored: by their shared stacking
// number, records of equal numbers in file order, stamps first.
struct RecordInOrder {
  bool isText = false;
  size_t index = 0;
};
std::vector<RecordInOrder> RestoreOrder(const std::vector<StampSaveObject>& stamps,
                                        const std::vector<TextSaveObject>& texts);

// The records saving writes: position and size as fractions of `layer` (the size first scaled by
// the zoom container's factor), and the shared stacking number.
StampSaveObject StampRecordOf(const StampObject& stamp, const eng::Transform* layer, eng::Vec2 zoomFactor,
                              int sortingOrder);
TextSaveObject TextRecordOf(const TextObject& text, const eng::Transform* layer, eng::Vec2 zoomFactor,
                            int sortingOrder);
// The records of the stamps and texts shown under `container`, numbered from 0 in child order across
// both lists; hidden (deleted) ones are not saved.
void RecordsOfShownStampsAndTexts(const eng::Transform* container, const eng::Transform* layer, eng::Vec2 zoomFactor,
                                  std::vector<StampSaveObject>& stamps, std::vector<TextSaveObject>& texts);
