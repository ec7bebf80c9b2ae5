/*
 * Turns anchors, pivot, anchored position and size delta into a local position and a rectangle,
 * and keeps both in step with the parent. Setters call Refresh, change a stored value and then
 * apply it; Apply writes the position, caches the rectangle and passes a changed rectangle down to
 * the children. OnPoseChanged works the other way and turns outside moves into an anchored
 * position. The applying_ flag keeps the two apart, and lastParent_ records the parent the cached
 * values belong to.
 */
#include "engine/UI/RectTransform.h"

#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Listeners, lastParent_ and applying_ are not copied: a copy under a parent counts as not yet
// applied, and its first Refresh lays it out there.
RectTransform::RectTransform(const RectTransform& other)
    : Transform(other),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_),
      appliedLocal_(other.appliedLocal_),
      lastRect_(other.lastRect_) {}

// The tag, added by the constructor, is what makes the static_cast valid. A null object gives
// null.
RectTransform* RectTransform::Of(const SceneObject* object) {
  if (!object) return nullptr;
  Transform& t = object->transform();
  return t.HasTag(Tag::RectTransform) ? static_cast<RectTransform*>(&t) : nullptr;
}

RectTransform* RectTransform::parentRect() const {
  Transform* p = parent();
  return p && p->HasTag(Tag::RectTransform) ? static_cast<RectTransform*>(p) : nullptr;
}

// Without a RectTransform parent the rectangle is empty, so anchors add nothing and the size is
// the size delta alone.
Rect RectTransform::ParentRect() const {
  if (auto* p = parentRect()) return p->rect();
  return {};
}

// The pivot picks a point between the two anchor points. In a centred parent 400 wide, anchors 0
// and 0.5 give x values of -200 and 0, and a pivot of 0.5 gives -100.
Vector2 RectTransform::AnchorReference(const Rect& pr) const {
  Vector2 aMin = pr.position() + Vector2::Scale(pr.size(), anchorMin_);
  Vector2 aMax = pr.position() + Vector2::Scale(pr.size(), anchorMax_);
  return aMin + Vector2::Scale(aMax - aMin, pivot_);
}

void RectTransform::Refresh() const {
  if (applying_ || lastParent_ == parent()) return;
  // A lazily kept cache: bringing it up to date is not a logical change.
  auto* self = const_cast<RectTransform*>(this);
  // The parent goes first, because this position is computed from its rectangle.
  if (auto* p = parentRect()) p->Refresh();
  self->lastParent_ = parent();
  self->Apply();
}

Rect RectTransform::rect() const {
  Refresh();
  // Under the parent it was last applied under, Apply has kept it: every setter applies,
  // and a parent whose rectangle changes applies its children. Not while applying (the
  // position is written before the rectangle), nor for a top rectangle, which may not
  // have been applied at all. Without this each read walked up to the canvas.
  if (!applying_ && lastParent_ != nullptr && lastParent_ == parent() && parentRect() != nullptr) return lastRect_;
  const Rect pr = ParentRect();
  Vector2 size = Vector2::Scale(pr.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  return Rect(-Vector2::Scale(size, pivot_), size);
}

void RectTransform::ApplyPositionOnly() {
  const Vector2 local = AnchorReference(ParentRect()) + anchoredPosition_;
  appliedLocal_ = local;
  const Vector3 current = localPosition();
  if (current.x != local.x || current.y != local.y) {
    applying_ = true;
    SetLocalPosition({local.x, local.y, current.z});
    applying_ = false;
  }
}

void RectTransform::Apply() {
  lastParent_ = parent();
  ApplyPositionOnly();
  const Rect pr = ParentRect();
  const Vector2 size = Vector2::Scale(pr.size(), anchorMax_ - anchorMin_) + sizeDelta_;
  const Rect r(-Vector2::Scale(size, pivot_), size);
  // An unchanged rectangle ends the walk here: the children's layout depends on this rectangle
  // alone, so a pure move costs them nothing.
  if (r == lastRect_) return;
  lastRect_ = r;
  dimensionsChanged.Invoke();
  if (!owner()) return;
  for (int i = 0; i < childCount(); ++i) {
    if (auto* child = dynamic_cast<RectTransform*>(GetChild(i))) child->Apply();
  }
}

void RectTransform::OnPoseChanged() {
  if (applying_) return;
  const Vector3 local = localPosition();
  const bool moved = local.x != appliedLocal_.x || local.y != appliedLocal_.y;
  const bool reparented = parent() != lastParent_;
  lastParent_ = parent();
  // Measured against the current parent, also after a re-parent. With the anchor point at (-200,
  // -150), a local position of (-150, -100) becomes an anchored position of (50, 50).
  if (moved) {
    // Someone placed the object: keep it there, in anchored terms.
    anchoredPosition_ = Vector2(local.x, local.y) - AnchorReference(ParentRect());
    appliedLocal_ = {local.x, local.y};
  }
  if (reparented) Apply();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Refresh();
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Refresh();
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Refresh();
  anchorMin_ = min;
  anchorMax_ = max;
  Apply();
}
void RectTransform::SetPivot(Vector2 v) {
  Refresh();
  pivot_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  Refresh();
  anchoredPosition_ = v;
  // The rectangle does not depend on the anchored position, so children and listeners are left
  // alone.
  ApplyPositionOnly();
}
void RectTransform::SetAnchoredPosition3D(Vector3 v) {
  Refresh();
  anchoredPosition_ = {v.x, v.y};
  const Vector3 current = localPosition();
  if (current.z != v.z) {
    applying_ = true;
    SetLocalPosition({current.x, current.y, v.z});
    applying_ = false;
  }
  ApplyPositionOnly();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Refresh();
  sizeDelta_ = v;
  Apply();
}

// Moves the lower left corner and leaves offsetMax as it was. With pivot 0.5, size delta 100 and
// anchored position 0, offsetMin is -50; setting 10 gives an offset of 60, a size delta of 40 and
// an anchored position of 30, so offsetMax stays 50.
void RectTransform::SetOffsetMin(Vector2 v) {
  Refresh();
  const Vector2 offset = v - offsetMin();
  sizeDelta_ -= offset;
  anchoredPosition_ += Vector2::Scale(offset, Vector2::One() - pivot_);
  Apply();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Refresh();
  const Vector2 offset = v - offsetMax();
  sizeDelta_ += offset;
  anchoredPosition_ += Vector2::Scale(offset, pivot_);
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  Refresh();
  const int i = static_cast<int>(axis);
  const float parentSize = ParentRect().size()[i];
  // The anchor span already supplies part of the size: 100 wanted in a 400 wide parent with
  // anchors 0 and 1 needs a delta of -300.
  sizeDelta_[i] = size - parentSize * (anchorMax_[i] - anchorMin_[i]);
  Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  Refresh();
  const int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool end = edge == Edge::Top || edge == Edge::Right;
  const float anchor = end ? 1.f : 0.f;
  anchorMin_[axis] = anchor;
  anchorMax_[axis] = anchor;
  sizeDelta_[axis] = size;
  // At an end edge the inset runs backwards: Top with inset 10, size 40 and pivot 0.5 gives -10 -
  // 20 = -30, while Left gives 10 + 20 = 30.
  anchoredPosition_[axis] = end ? -inset - size * (1.f - pivot_[axis]) : inset + size * pivot_[axis];
  Apply();
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Refresh();
  const Rect r = rect();
  const Matrix4 m = localToWorldMatrix();
  return {m.MultiplyPoint3x4({r.xMin(), r.yMin(), 0.f}), m.MultiplyPoint3x4({r.xMin(), r.yMax(), 0.f}),
          m.MultiplyPoint3x4({r.xMax(), r.yMax(), 0.f}), m.MultiplyPoint3x4({r.xMax(), r.yMin(), 0.f})};
}

Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransform::ScreenPointToWorldPoint(Vector2 screenPoint, const Camera* /*camera*/, Vector3& world) const {
  Refresh();
  // Until a camera model projects, every canvas maps screen pixels to world x and y.
  const Vector3 origin = position();
  const Vector3 normal = rotation() * Vector3::Forward();
  // An edge-on plane has no single point under the ray, and the division by normal.z below needs a
  // usable divisor; world is left unwritten.
  if (std::fabs(normal.z) < 1e-6f) return false;
  // Ray (sx, sy, t) along +z meets the plane through origin.
  const float t = origin.z + (normal.x * (origin.x - screenPoint.x) + normal.y * (origin.y - screenPoint.y)) / normal.z;
  world = {screenPoint.x, screenPoint.y, t};
  return true;
}

bool RectTransform::ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& local) const {
  Vector3 world;
  if (!ScreenPointToWorldPoint(screenPoint, camera, world)) {
    local = {};
    return false;
  }
  const Vector3 l = InverseTransformPoint(world);
  local = {l.x, l.y};
  return true;
}

Vector2 RectTransform::LocalPointToScreenPoint(Vector2 local, const Camera* /*camera*/) const {
  Refresh();
  const Vector3 w = TransformPoint({local.x, local.y, 0.f});
  return {w.x, w.y};
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const {
  Vector2 local;
  if (!ScreenPointToLocalPoint(screenPoint, camera, local)) return false;
  return rect().Contains(local);
}

}  // namespace engine
