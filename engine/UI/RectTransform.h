#pragma once
// RectTransform: the layout rectangle of a UI object inside its parent's rectangle,
// given by two anchors (fractions of the parent rectangle), a pivot (a fraction of
// its own rectangle), an anchored position (the pivot's offset from the anchor
// reference point) and a size delta (size added to the span between the anchors).
//
//   auto* panel = engine::SceneObject::Create<engine::RectTransform>("Panel", canvasObject);
//   auto& rt = static_cast<engine::RectTransform&>(panel->transform());
//   rt.SetAnchorMin({0, 0}); rt.SetAnchorMax({1, 1});       // fill the parent...
//   rt.SetOffsetMin({10, 10}); rt.SetOffsetMax({-10, -10});  // ...with a 10 unit margin
//   rt.dimensionsChanged.AddListener([] { Relayout(); });
//
// The stored values are the anchors, pivot, anchored position and size delta; the
// local position follows from them and the parent's rectangle, and is updated at
// once when any of them or the parent's rectangle changes. Setting the local
// position directly moves the anchored position. Re-parenting without keeping the
// world pose keeps the anchored values, so parent-relative sizes take effect once
// attached. A child created under a parent (SceneObject::Create) takes its place
// at the first use of any RectTransform member; Refresh() does it explicitly.
// UI world space is screen pixels (origin bottom left, z towards the
// screen); screen↔local conversion casts along z. Main thread only.

#include "engine/Math/Rect.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Transform.h"

#include <array>

namespace engine {

class Camera;
class SceneObject;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() { AddTag(Tag::RectTransform); }
  RectTransform(const RectTransform& other);
  HV_CLONEABLE(RectTransform)

  // The RectTransform of a UI object; null when the object has a plain Transform.
  static RectTransform* Of(const SceneObject* object);

  /* STORED LAYOUT */
  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 anchoredPosition() const { return anchoredPosition_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  void SetAnchoredPosition3D(Vector3 v);
  void SetSizeDelta(Vector2 v);

  /* DERIVED */
  // Edge offsets from the anchor corners: lower left and upper right.
  Vector2 offsetMin() const { return anchoredPosition_ - Vector2::Scale(sizeDelta_, pivot_); }
  Vector2 offsetMax() const {
    return anchoredPosition_ + Vector2::Scale(sizeDelta_, Vector2::One() - pivot_);
  }
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // The rectangle in local space (its pivot at the origin).
  Rect rect() const;
  Vector2 size() const { return rect().size(); }
  // Sets the size along an axis, keeping the anchors (changes the size delta).
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one edge of the parent, inset from it, with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);
  // Corners in world space: bottom left, top left, top right, bottom right.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The axis-aligned bounds of the world corners (screen pixels for overlay canvases).
  Rect WorldRect() const;
  RectTransform* parentRect() const;
  // Brings the local position up to date with the anchors and the parent's rectangle.
  void Refresh() const;

  /* SCREEN <-> LOCAL (camera may be null: overlay canvases use none) */
  // The point of this rectangle's plane under the screen point, in local space;
  // false when the plane is edge-on to the screen.
  bool ScreenPointToLocalPoint(Vector2 screenPoint, const Camera* camera, Vector2& local) const;
  bool ScreenPointToWorldPoint(Vector2 screenPoint, const Camera* camera, Vector3& world) const;
  Vector2 LocalPointToScreenPoint(Vector2 local, const Camera* camera = nullptr) const;
  bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;

  // Raised after the rectangle's size or pivot changed (also through the parent).
  Callbacks<> dimensionsChanged;

 protected:
  void OnPoseChanged() override;

 private:
  Rect ParentRect() const;
  Vector2 AnchorReference(const Rect& parentRect) const;
  // Recomputes the local position and, when the rectangle changed, tells
  // listeners and children.
  void Apply();
  void ApplyPositionOnly();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchoredPosition_;
  Vector2 sizeDelta_{100.f, 100.f};

  // What this class last wrote, to tell its own writes from outside ones.
  Vector2 appliedLocal_;
  Rect lastRect_;
  const Transform* lastParent_ = nullptr;
  bool applying_ = false;
};

}  // namespace engine
