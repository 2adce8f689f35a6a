/*
 * Saved records and live stamps and texts are converted here in both directions. On loading,
 * RestoreOrder merges the two lists into one stacking order, and RestoreStamp and RestoreText each
 * use Place for position, size and rotation before adding what is particular to their kind. On
 * saving, one walk over the container's children measures each shown object against the layer and
 * numbers it, which gives RestoreOrder the order to rebuild. Damaged values are replaced with a
 * warning; only a stamp without a known picture is dropped.
 */
#include "decorations/DecorationRecords.h"

#include <algorithm>
#include <cmath>

#include "core/SceneHelper.h"
#include "decorations/FontStyle.h"
#include "decorations/FontTable.h"
#include "decorations/StampObject.h"
#include "decorations/TextObject.h"
#include "persistence/StampSaveObject.h"
#include "persistence/TextSaveObject.h"
#include "platform/GameObject.h"
#include "platform/Log.h"

namespace {

constexpr float kRecordZ = -2;
// Sizes below one are fractions of the layer; larger ones are pixels of an earlier format.
constexpr float kFractionLimit = 1;
// Stays below kFractionLimit, so a replaced size is read as a fraction: a layer 1000 wide gives
// 200.
constexpr float kSmallestFraction = 0.2f;

bool Inside(const eng::Rect& layer, eng::Vec3 p) {
  return p.x >= layer.xMin() && p.x <= layer.xMax() && p.y >= layer.yMin() && p.y <= layer.yMax();
}

// Which record a line is about, and whether its kind names the form it was read in.
struct RecordKind {
  const char* name;
  bool logsForm;
};
constexpr RecordKind kStamp{"Stamp", true};
constexpr RecordKind kText{"Text", false};

// Catches infinities as well as NaN, and warns once for each field it replaces.
float Finite(float value, float fallback, RecordKind kind, const char* field, const char* instead) {
  if (std::isfinite(value)) return value;
  eng::Log::Warning(std::string(kind.name) + " record: " + field + " is not a number; " + instead + " is used.");
  return fallback;
}

// Relative position, size and rotation shared by both kinds.
DecorationPlacement Place(float relX, float relY, float width, float height, float rotZ, bool sizeUnscaled,
                          const RecordRestoreContext& context, RecordKind kind) {
  const eng::Rect& layer = context.layer;
  relX = Finite(relX, 0.5f, kind, "relPosX", "the middle");
  relY = Finite(relY, 0.5f, kind, "relPosY", "the middle");
  // One bad side replaces both, so the result never combines a saved side with a made-up one. The
  // negated test also catches NaN.
  if (!(std::isfinite(width) && std::isfinite(height) && width > 0 && height > 0)) {
    eng::Log::Warning(std::string(kind.name) +
                      " record: its size is not a positive number; the smallest size is used.");
    width = height = kSmallestFraction;
  }
  DecorationPlacement placement;
  placement.rotationZ = Finite(rotZ, 0, kind, "rotZ", "no rotation");
  // First reads the position as fractions from the layer's lower bounds: with x = -500 and width =
  // 1000, a relX of 0.25 gives -250.
  eng::Vec3 p{layer.x + relX * layer.width, layer.y + relY * layer.height, 0};
  // The width alone decides the form; the height is then read the same way, even if it is one or
  // more.
  if (width < kFractionLimit) {
    if (kind.logsForm) eng::Log::Info("Stamp new relative position");
    placement.size = {width * layer.width, height * layer.height};
  } else {
    // A record with a pixel size may still hold a fractional position, which is kept if it lands
    // in the layer and is not (0, 0). With the layer above, a relX of 600 would land at 599500, so
    // it is taken as screen pixels instead.
    if (!Inside(layer, p) || (relX == 0 && relY == 0)) {
      if (kind.logsForm) eng::Log::Info("Stamp old saving/loading method");
      eng::Vec3 screen = relX != 0 ? eng::Vec3{relX, relY, 0}
                                   : eng::Vec3{0.3f + 0.4f * context.random01(), 0.3f + 0.4f * context.random01(), 0};
      p = context.screenToWorld(screen);
    }
    // The size is used as it stands unless sizeUnscaled is set; then a screen height of 1000 gives
    // the factor (0.5 + 1) * 2 = 3, and a width of 100 becomes 300.
    placement.size = {width, height};
    // The oldest records kept no rotation and sized stamps for a smaller reference screen.
    if (sizeUnscaled) placement.size = placement.size * ((context.screenHeight / 2000.0f + 1) * 2);
  }
  placement.position = {p.x, p.y, kRecordZ};
  // Only the point is tested, not the extent of the object, and the layer's edges count as inside.
  // The world position stays filled in when the point is outside; the local one is added beside
  // it, so d = 90 gives (30, 90, 0).
  placement.outsideLayer = !Inside(layer, p);
  if (placement.outsideLayer) {
    float d = static_cast<float>(context.randomDistance());
    placement.outsideLocalPosition = {d / 3, d, 0};
  }
  return placement;
}

// An absent value means not mirrored and gives no warning, as older records may lack it.
float Flip(const std::optional<float>& value, const char* field) {
  if (!value) return 1;
  if (!std::isfinite(*value)) {
    eng::Log::Warning(std::string("Stamp record: ") + field + " is not a number; the picture is not mirrored.");
    return 1;
  }
  return StampSaveObject::IsMirrored(value) ? -1.0f : 1.0f;
}

}  // namespace

// The picture is looked up first, so a skipped stamp causes no further warnings and uses up no
// random numbers. An empty lookup function counts as no picture.
std::optional<StampRestore> RestoreStamp(const StampSaveObject& record, const RecordRestoreContext& context,
                                         const SpriteLookup& sprites) {
  std::shared_ptr<eng::Sprite> sprite = sprites ? sprites(record.spriteName) : nullptr;
  if (!sprite) {
    eng::Log::Warning("Stamp record: no stamp picture is named \"" + record.spriteName + "\"; the stamp is skipped.");
    return std::nullopt;
  }
  StampRestore stamp;
  stamp.sprite = std::move(sprite);
  // A missing rotation does two things: it becomes 0, and it marks the size as one still to be
  // scaled. A stored rotation of 0 does not.
  stamp.placement = Place(record.relPosX, record.relPosY, record.width, record.height, record.rotZ.value_or(0),
                          !record.rotZ.has_value(), context, kStamp);
  stamp.flip = {Flip(record.flipX, "flipX"), Flip(record.flipY, "flipY")};
  return stamp;
}

TextRestore RestoreText(const TextSaveObject& record, const RecordRestoreContext& context) {
  TextRestore text;
  text.placement =
      Place(record.relPosX, record.relPosY, record.width, record.height, record.rotZ, false, context, kText);
  // Black is set again on failure because the failed parse was given text.color to write to.
  if (!TextSaveObject::ParseColor(record.color, text.color)) {
    eng::Log::Warning("Text record: the colour \"" + record.color + "\" cannot be read; black is used.");
    text.color = eng::Color::Black();
  }
  text.isNonLatin = record.isNonLatin;
  // GetFont picks the font that is used; the check after it only decides on the warning, which
  // non-Latin records never get.
  text.font = std::string(decorations::GetFont(record.font, record.isNonLatin));
  if (!record.isNonLatin && decorations::LatinFontIndex(record.font) < 0)
    eng::Log::Warning("Text record: no font is named \"" + record.font + "\"; " + text.font + " is used.");
  text.fontStyle = decorations::ParseFontStyle(record.fontStyle);
  text.text = record.text;
  return text;
}

// Equal numbers keep the order in which they were pushed, so the sort has to be stable. Stamps
// numbered 0 and 2 with texts numbered 1 and 2 give stamp 0, text 0, stamp 1, text 1 by index.
std::vector<RecordInOrder> RestoreOrder(const std::vector<StampSaveObject>& stamps,
                                        const std::vector<TextSaveObject>& texts) {
  std::vector<RecordInOrder> order;
  for (size_t i = 0; i < stamps.size(); ++i) order.push_back({false, i});
  for (size_t i = 0; i < texts.size(); ++i) order.push_back({true, i});
  auto number = [&](const RecordInOrder& r) {
    return r.isText ? texts[r.index].sortingOrder : stamps[r.index].sortingOrder;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const RecordInOrder& a, const RecordInOrder& b) { return number(a) < number(b); });
  return order;
}

// A rotation is passed even when it is 0, so the record is not mistaken on loading for one without
// rotation.
StampSaveObject StampRecordOf(const StampObject& stamp, const eng::Transform* layer, eng::Vec2 zoomFactor,
                              int sortingOrder) {
  const eng::Transform* box = stamp.gameObject()->transform();
  eng::Vec2 position = SceneHelper::GetRelativePositionOfTransformInATransform(layer, box);
  eng::Vec2 size = SceneHelper::GetRelativeSizeOfTransformInATransform(layer, box, zoomFactor);
  return StampSaveObject(position.x, position.y, size.x, size.y, stamp.ContainerRectRotationZ(), stamp.FlipX(),
                         stamp.FlipY(), stamp.SpriteName(), sortingOrder);
}

// Measured exactly like a stamp, which is what lets both kinds share Place on loading.
TextSaveObject TextRecordOf(const TextObject& text, const eng::Transform* layer, eng::Vec2 zoomFactor,
                            int sortingOrder) {
  const eng::Transform* box = text.gameObject()->transform();
  eng::Vec2 position = SceneHelper::GetRelativePositionOfTransformInATransform(layer, box);
  eng::Vec2 size = SceneHelper::GetRelativeSizeOfTransformInATransform(layer, box, zoomFactor);
  return TextSaveObject(position.x, position.y, size.x, size.y, text.ContainerRectRotationZ(), text.TextColor(),
                        text.Font(), text.FontStyle(), text.ParsedText(), text.IsNonLatin(), sortingOrder);
}

void RecordsOfShownStampsAndTexts(const eng::Transform* container, const eng::Transform* layer, eng::Vec2 zoomFactor,
                                  std::vector<StampSaveObject>& stamps, std::vector<TextSaveObject>& texts) {
  // The number advances only when a record is written, so a stamp, a hidden stamp and a text get
  // 0, none and 1. Records are appended; the lists are not cleared first.
  int32_t order = 0;
  for (eng::Transform* child : container->children()) {
    eng::GameObject* object = child->gameObject();
    if (!object->activeSelf() || object->IsDestroyRequested()) continue;
    if (auto* stamp = object->GetComponent<StampObject>())
      stamps.push_back(StampRecordOf(*stamp, layer, zoomFactor, order++));
    else if (auto* text = object->GetComponent<TextObject>())
      texts.push_back(TextRecordOf(*text, layer, zoomFactor, order++));
  }
}
