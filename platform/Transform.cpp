/*
 * Keeps a tree of transforms and works out world values from local ones on demand. Setters store
 * local values and end in MarkChanged, which drops the cached matrix of the transform and its
 * whole subtree; LocalToWorld rebuilds it at the next read, going up through the parents. A layout
 * rectangle stores an anchored position in place of x and y, so its local position is derived from
 * the parent's rectangle each time. Code that writes a field directly must call MarkChanged too,
 * or stale matrices stay in use.
 */
#include "platform/Transform.h"

#include <algorithm>

#include "platform/ChangeClock.h"
#include "platform/GameObject.h"

namespace eng {

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // Refusing a parent from this transform's own subtree keeps the tree free of cycles, which the
  // loops and recursion over parents and children need in order to end.
  if (newParent == parent_ || newParent == this || (newParent && newParent->IsChildOf(this))) return;
  // World values are read before detaching because they are computed through the old parent chain.
  Vec3 worldPos = position();
  float worldRot = rotation();
  Vec3 worldScale = lossyScale();
  DetachFromParent();
  parent_ = newParent;
  if (parent_) parent_->children_.push_back(this);
  if (worldPositionStays) {
    float parentRot = parent_ ? parent_->rotation() : 0;
    Vec3 parentScale = parent_ ? parent_->lossyScale() : Vec3::One();
    rotation_ = worldRot - parentRot;
    // A world scale of 6 under a parent scale of 2 gives a local scale of 3. On an axis where the
    // parent scale is zero, the world scale is stored as it is to avoid the division.
    scale_ = {parentScale.x != 0 ? worldScale.x / parentScale.x : worldScale.x,
              parentScale.y != 0 ? worldScale.y / parentScale.y : worldScale.y,
              parentScale.z != 0 ? worldScale.z / parentScale.z : worldScale.z};
    SetPosition(worldPos);
  }
  MarkChanged();
  bool wasActive = owner_->activeSelf_;
  owner_->PropagateActivation(wasActive && owner_->activeInHierarchy());
}

void Transform::DetachFromParent() {
  if (!parent_) return;
  auto& siblings = parent_->children_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  parent_ = nullptr;
}

int Transform::GetSiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  // The range is taken after this transform has left the list, so among three siblings an index of
  // 3 becomes 2, the end. SetAsLastSibling relies on this clamp.
  index = std::clamp(index, 0, static_cast<int>(s.size()));
  s.insert(s.begin() + index, this);
  MarkChanged();
}

void Transform::SetAsLastSibling() {
  if (parent_) SetSiblingIndex(static_cast<int>(parent_->children_.size()));
}

// Counts a transform as a child of itself, since the walk starts at this one.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t; t = t->parent_)
    if (t == ancestor) return true;
  return false;
}

Transform* Transform::Find(const std::string& childName) const {
  for (Transform* c : children_)
    if (c->owner_->name() == childName) return c;
  return nullptr;
}

Rect Transform::ParentRect() const {
  if (parent_ && parent_->isRect_) return parent_->rect();
  return {};
}

// The anchor point is the pivot's share of the way between the two anchors. With a parent 200 wide
// and pivoted at its centre, x starts at -100; anchors 0 and 1 with pivot 0.5 give -100 + 200 *
// 0.5 = 0.
Vec2 Transform::AnchorReference() const {
  Rect pr = ParentRect();
  Vec2 anchorPoint{Lerp(anchorMin_.x, anchorMax_.x, pivot_.x), Lerp(anchorMin_.y, anchorMax_.y, pivot_.y)};
  return {pr.x + pr.width * anchorPoint.x, pr.y + pr.height * anchorPoint.y};
}

Vec3 Transform::localPosition() const {
  if (!isRect_) return position_;
  Vec2 p = AnchorReference() + anchoredPosition_;
  return {p.x, p.y, position_.z};
}

void Transform::SetLocalPosition(Vec3 p) {
  if (isRect_) {
    anchoredPosition_ = p.xy() - AnchorReference();
    position_.z = p.z;
  } else {
    position_ = p;
  }
  MarkChanged();
}

void Transform::SetLocalRotation(float degrees) {
  rotation_ = degrees;
  MarkChanged();
}

void Transform::SetLocalScale(Vec3 s) {
  scale_ = s;
  MarkChanged();
}

// Points are scaled first, then rotated, then moved, and last taken through the parent's matrix.
// The result is a reference to the cache, so its content changes when the matrix is rebuilt.
const Affine2D& Transform::LocalToWorld() const {
  if (!worldValid_) {
    Vec3 lp = localPosition();
    Affine2D local = Affine2D::Translation(lp.x, lp.y) * Affine2D::Rotation(rotation_) *
                     Affine2D::Scaling(scale_.x, scale_.y);
    world_ = parent_ ? parent_->LocalToWorld() * local : local;
    worldValid_ = true;
  }
  return world_;
}

// The matrix covers only x and y; z is a plain sum up the chain, unaffected by parent scale or
// rotation. SetPosition subtracts the same sum.
Vec3 Transform::position() const {
  const Affine2D& m = LocalToWorld();
  float z = position_.z;
  for (const Transform* t = parent_; t; t = t->parent_) z += t->position_.z;
  return {static_cast<float>(m.tx), static_cast<float>(m.ty), z};
}

void Transform::SetPosition(Vec3 p) {
  Vec2 local = parent_ ? parent_->InverseTransformPoint(p.xy()) : p.xy();
  float parentZ = 0;
  for (const Transform* t = parent_; t; t = t->parent_) parentZ += t->position_.z;
  SetLocalPosition({local.x, local.y, p.z - parentZ});
}

float Transform::rotation() const {
  float r = rotation_;
  for (const Transform* t = parent_; t; t = t->parent_) r += t->rotation_;
  return r;
}

void Transform::SetRotation(float degrees) {
  SetLocalRotation(degrees - (parent_ ? parent_->rotation() : 0.0f));
}

Vec3 Transform::lossyScale() const {
  Vec3 s = scale_;
  for (const Transform* t = parent_; t; t = t->parent_) s = {s.x * t->scale_.x, s.y * t->scale_.y, s.z * t->scale_.z};
  return s;
}

void Transform::MakeRect() {
  if (isRect_) return;
  // The position is read before the switch, then stored again as an anchored position, so the
  // local position stays the same.
  Vec3 p = position_;
  isRect_ = true;
  SetLocalPosition(p);
}

void Transform::SetAnchorMin(Vec2 v) {
  anchorMin_ = v;
  MarkChanged();
}
void Transform::SetAnchorMax(Vec2 v) {
  anchorMax_ = v;
  MarkChanged();
}
void Transform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
  MarkChanged();
}
void Transform::SetPivot(Vec2 v) {
  pivot_ = v;
  MarkChanged();
}
void Transform::SetSizeDelta(Vec2 v) {
  sizeDelta_ = v;
  MarkChanged();
}
void Transform::SetAnchoredPosition(Vec2 v) {
  anchoredPosition_ = v;
  MarkChanged();
}

void Transform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
  Rect pr = ParentRect();
  // Inverse of the width in rect(): with a parent 200 wide and anchors at 0.25 and 0.75, a size of
  // 150 stores 150 - 100 = 50.
  if (horizontal) sizeDelta_.x = size - pr.width * (anchorMax_.x - anchorMin_.x);
  else sizeDelta_.y = size - pr.height * (anchorMax_.y - anchorMin_.y);
  MarkChanged();
}

// Moves the minimum corner and keeps the maximum one. With pivot 0.5, size 100 and anchored
// position 0, moving the minimum from -50 to -30 gives size 80 and position 10, so the maximum
// stays at 50.
void Transform::SetOffsetMin(Vec2 v) {
  Vec2 offsetChange = v - offsetMin();
  sizeDelta_ -= offsetChange;
  anchoredPosition_ += Vec2::Scale(offsetChange, Vec2(1, 1) - pivot_);
  MarkChanged();
}

void Transform::SetOffsetMax(Vec2 v) {
  Vec2 offsetChange = v - offsetMax();
  sizeDelta_ += offsetChange;
  anchoredPosition_ += Vec2::Scale(offsetChange, pivot_);
  MarkChanged();
}

Rect Transform::rect() const {
  if (!isRect_) return {};
  Rect pr = ParentRect();
  float w = pr.width * (anchorMax_.x - anchorMin_.x) + sizeDelta_.x;
  float h = pr.height * (anchorMax_.y - anchorMin_.y) + sizeDelta_.y;
  return {-pivot_.x * w, -pivot_.y * h, w, h};
}

std::array<Vec3, 4> Transform::GetLocalCorners() const {
  Rect r = rect();
  return {Vec3(r.xMin(), r.yMin()), Vec3(r.xMin(), r.yMax()), Vec3(r.xMax(), r.yMax()), Vec3(r.xMax(), r.yMin())};
}

std::array<Vec3, 4> Transform::GetWorldCorners() const {
  auto corners = GetLocalCorners();
  const Affine2D& m = LocalToWorld();
  float z = position().z;
  for (auto& c : corners) {
    Vec2 w = m.Apply(c.xy());
    c = {w.x, w.y, z};
  }
  return corners;
}

void Transform::MarkChanged() {
  // One stamp is shared by the whole subtree, but only this transform's own stamp moves with it.
  uint64_t stamp = ChangeClock::Tick();
  selfChanged_ = stamp;
  MarkWorldDirty(stamp);
}

void Transform::MarkWorldDirty(uint64_t stamp) {
  worldValid_ = false;
  worldChanged_ = stamp;
  // Children's rectangles and matrices depend on ours.
  for (Transform* c : children_) c->MarkWorldDirty(stamp);
}

}  // namespace eng
