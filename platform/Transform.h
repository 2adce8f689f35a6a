// Transforms: local position, rotation about the view axis in degrees and scale, with world matrices.
// A transform may carry a layout rectangle (anchors, pivot, size delta, anchored position); its
// local position then follows the parent's rectangle, and its world corners are bottom-left,
// top-left, top-right, bottom-right.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace eng {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }

  // Hierarchy
  Transform* parent() const { return parent_; }
  void SetParent(Transform* newParent, bool worldPositionStays = true);
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const { return children_.at(static_cast<size_t>(index)); }
  const std::vector<Transform*>& children() const { return children_; }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  bool IsChildOf(const Transform* ancestor) const;
  Transform* Find(const std::string& childName) const;  // direct children by name

  // Local values
  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 p);
  float localRotation() const { return rotation_; }
  void SetLocalRotation(float degrees);
  Vec3 localScale() const { return scale_; }
  void SetLocalScale(Vec3 s);

  // World values
  Vec3 position() const;
  void SetPosition(Vec3 p);
  float rotation() const;  // degrees about the view axis
  void SetRotation(float degrees);
  Vec3 lossyScale() const;
  const Affine2D& LocalToWorld() const;
  Affine2D WorldToLocal() const { return LocalToWorld().Inverse(); }
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const { return WorldToLocal().Apply(world); }
  void Translate(Vec3 delta) { SetLocalPosition(localPosition() + delta); }

  // Layout rectangle
  bool isRect() const { return isRect_; }
  void MakeRect();  // turns this transform into a layout rectangle (centred pivot, zero size)
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetSizeDelta(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetSizeWithCurrentAnchors(bool horizontal, float size);
  Vec2 offsetMin() const { return anchoredPosition_ - Vec2::Scale(sizeDelta_, pivot_); }
  Vec2 offsetMax() const { return anchoredPosition_ + Vec2::Scale(sizeDelta_, Vec2(1, 1) - pivot_); }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // The rectangle in local space, relative to the pivot (zero for a plain transform).
  Rect rect() const;
  std::array<Vec3, 4> GetLocalCorners() const;
  std::array<Vec3, 4> GetWorldCorners() const;

  // Change stamps for the compositor: `selfChanged` moves when this transform's own values change,
  // `worldChanged` when this or any ancestor changes.
  uint64_t selfChangedStamp() const { return selfChanged_; }
  uint64_t worldChangedStamp() const { return worldChanged_; }

 private:
  friend class GameObject;
  friend class Engine;
  Vec2 AnchorReference() const;   // the anchor point in the parent's local space
  Rect ParentRect() const;
  void MarkChanged();
  void MarkWorldDirty(uint64_t stamp);
  void DetachFromParent();

  GameObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;

  Vec3 position_;  // for a rectangle only z is used; x, y follow from the anchored position
  float rotation_ = 0;
  Vec3 scale_ = Vec3::One();

  bool isRect_ = false;
  Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f}, pivot_{0.5f, 0.5f};
  Vec2 sizeDelta_, anchoredPosition_;

  mutable Affine2D world_;
  mutable bool worldValid_ = false;
  uint64_t selfChanged_ = 0;
  uint64_t worldChanged_ = 0;
};

}  // namespace eng
