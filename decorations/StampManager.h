// The stamp side of the canvas: the stamp bar's buttons in their fixed order, the making of a
// stamp (from a bar button tap, on the spawn grid; dragged out of the bar, under the finger; from a
// saved record), the one stamp being edited at a time, and the container every stamp and text is a
// child of, whose child order is their one stacking order.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "decorations/StampSpawnGrid.h"
#include "decorations/StampSprites.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace eng {
class GameObject;
class ScrollRect;
class Sprite;
class Transform;
}  // namespace eng
class StampDrawer;
class StampObject;
struct StampSaveObject;

class StampManager : public Singleton<StampManager> {
 public:
  static constexpr float MIN_STAMP_SIZE_SCREENWIDTH_PERCENTAGE = 0.2f;
  static constexpr float MAX_STAMP_SIZE_SCREENWIDTH_PERCENTAGE = 0.8f;
  static constexpr float stampTemplateScale = 0.8f;
  // The scene layer of the stamp pictures, which the hit test looks for.
  static constexpr const char* STAMP_LAYER = "Stamp";

  // Run whenever the user makes a stamp.
  eng::Event<> OnCreateStamp;

  // Scene data: a new stamp under the given parent, with its frame hidden; a bar button for a
  // picture under the bar's content (its first child image shows the picture).
  std::function<StampObject*(eng::Transform* parent)> stampTemplate;
  std::function<eng::GameObject*(eng::Transform* panel, const std::shared_ptr<eng::Sprite>& sprite)> barButtonTemplate;
  eng::Ref<eng::GameObject> stampsPanel;
  eng::Ref<eng::ScrollRect> stampsScroll;
  float barHeight = 0;  // in the bar's units
  eng::Ref<StampDrawer> stampDrawer;
  eng::Ref<eng::GameObject> stampContainerParent;

  void Start() override;
  // Keeps every stamp and text a world canvas of its own, stacked in the container's child order:
  // a stamp that moves redraws only where it was and is, not every stamp and text.
  void LateUpdate() override;
  void OnApplicationFocus(bool focused) override { hasFocus_ = focused; }

  eng::GameObject* StampContainerParent() const { return stampContainerParent.get(); }
  StampObject* StampInEditMode() const;
  bool IsStampInEditMode() const { return StampInEditMode() != nullptr; }
  bool IsStampDragable() const;

  void ActivateStampEditMode(StampObject* stamp, bool instantiating);
  // The first argument has no effect; the bounce plays only with `animation` and the app in focus.
  void DeactivateStampEditMode(bool tappedGreenButtonInToolset, bool animation);
  void DeactivateEditModeIfClickedOnNonUIObject(eng::Vec2 touchPosition);
  void SetPosition(eng::Vec3 position);
  // A new touch takes its own offset from the edited stamp's centre.
  void ForgetTouchOffset();

  // A new stamp of that picture, draggable under the finger at `position`, or on the spawn grid
  // when `position` is (0, 0, 0). It is the edited stamp.
  StampObject* InstantiateStamp(std::shared_ptr<eng::Sprite> sourceSprite, eng::Vec3 position);
  // A stamp from a saved record; null (and nothing made) when its picture is not found.
  StampObject* InstantiateStamp(const StampSaveObject& record);

  eng::Vec3 GetNextPositionOnSpawnGrid();
  void ResetStampSpawnGrid();
  const StampSpawnGrid* SpawnGrid() const { return spawnGrid_ ? &*spawnGrid_ : nullptr; }

  // Whether the first UI hit under the pointer is a stamp's picture; that stamp is remembered.
  bool IsStampUnderRaycast();
  StampObject* StampUnderRaycast() const;
  std::shared_ptr<eng::Sprite> GetSprite(const std::string& spriteName) { return sprites_.GetSprite(spriteName); }

  // Destroys every stamp under the container; no stamp is edited afterwards.
  void ClearObjects();
  // The stamps shown, in stacking order.
  std::vector<StampObject*> VisibleStamps() const;
  // The bar's buttons in bar order.
  const std::vector<eng::Ref<eng::GameObject>>& BarButtons() const { return barButtons_; }

 private:
  void SetStampTemplateValues();
  void BuildBar();
  StampObject* MakeStamp();

  std::optional<StampSpawnGrid> spawnGrid_;
  StampSprites sprites_;
  std::vector<eng::Ref<eng::GameObject>> barButtons_;
  eng::Ref<StampObject> stampInEditMode_;
  eng::Ref<StampObject> stampUnderRaycast_;
  float toolsetScaleDownValue_ = 1;
  float handleSide_ = 0;
  bool hasFocus_ = true;
  std::minstd_rand random_{17};
  // The sorting layer all stamps and texts are drawn in, above the page.
  static constexpr const char* SORTING_LAYER = "Stamps";
};
