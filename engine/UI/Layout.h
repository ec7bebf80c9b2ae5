#pragma once
// Automatic layout: layout groups place their children in a row, a column or a
// grid; layout elements state a child's minimum, preferred and flexible sizes;
// size fitters give an object its own preferred size.
//
//   auto* column = content->AddComponent<engine::VerticalLayoutGroup>();
//   column->SetPadding({0, 0, 50, 50});
//   column->SetSpacing(20);
//   column->SetChildAlignment(engine::Alignment::UpperCenter);
//   content->AddComponent<engine::ContentSizeFitter>()->SetVerticalFit(engine::FitMode::PreferredSize);
//   engine::LayoutRebuilder::ForceRebuildLayoutImmediate(contentRect);  // now, not at LateUpdate
//
// Layout is rebuilt at the end of LateUpdate for everything marked dirty (a group
// or fitter enabled or changed, a child added, removed, shown or hidden, a
// rectangle resized, a label's text changed), horizontal sizes first, then
// vertical ones, so that wrapped text knows its width. Positions are written as
// anchored positions from the top-left corner of the group. Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>

namespace engine {

// A point of a rectangle, by row (upper, middle, lower) and column.
enum class Alignment : int {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
// 0, 0.5 or 1 along the axis (x: left to right; y: top to bottom).
float AlignmentFraction(Alignment a, int axis);

struct Padding {
  float left = 0.f;
  float right = 0.f;
  float top = 0.f;
  float bottom = 0.f;
  float horizontal() const { return left + right; }
  float vertical() const { return top + bottom; }
};

// Sizes along one axis as layout sees them.
struct LayoutSizes {
  float min = 0.f;
  float preferred = 0.f;
  float flexible = 0.f;
};

// Overrides of a child's layout sizes; -1 leaves a value to the object's content.
class LayoutElement : public Behaviour {
 public:
  LayoutElement() = default;
  LayoutElement(const LayoutElement& other) = default;
  HV_CLONEABLE(LayoutElement)

  bool ignoreLayout() const { return ignoreLayout_; }
  void SetIgnoreLayout(bool on);
  float minWidth() const { return v_[0]; }
  float minHeight() const { return v_[1]; }
  float preferredWidth() const { return v_[2]; }
  float preferredHeight() const { return v_[3]; }
  float flexibleWidth() const { return v_[4]; }
  float flexibleHeight() const { return v_[5]; }
  void SetMinWidth(float v) { Set(0, v); }
  void SetMinHeight(float v) { Set(1, v); }
  void SetPreferredWidth(float v) { Set(2, v); }
  void SetPreferredHeight(float v) { Set(3, v); }
  void SetFlexibleWidth(float v) { Set(4, v); }
  void SetFlexibleHeight(float v) { Set(5, v); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Set(int i, float v);
  bool ignoreLayout_ = false;
  float v_[6] = {-1, -1, -1, -1, -1, -1};
};

class LayoutGroup : public Behaviour {
 public:
  LayoutGroup() = default;
  LayoutGroup(const LayoutGroup& other) = default;

  Padding padding() const { return padding_; }
  void SetPadding(Padding p);
  Alignment childAlignment() const { return alignment_; }
  void SetChildAlignment(Alignment a);
  RectTransform& rectTransform() const;

  // Sizes this group asks for along an axis, from its children.
  virtual LayoutSizes ComputeSizes(int axis) const = 0;
  // Sizes and places the children along an axis.
  virtual void Arrange(int axis) = 0;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void MarkDirty();
  // The children that take part: active, not ignoring layout.
  std::vector<RectTransform*> LayoutChildren() const;
  void PlaceChild(RectTransform& child, int axis, float position, float size, bool setSize);
  float StartOffset(int axis, float requiredSpaceWithoutPadding) const;

 private:
  uint64_t ChildSignature() const;
  Padding padding_;
  Alignment alignment_ = Alignment::UpperLeft;
  uint64_t signature_ = 0;
  SerialDisposable dimensionsListener_;
};

// A row (horizontal) or a column (vertical) of children.
class LinearLayoutGroup : public LayoutGroup {
 public:
  explicit LinearLayoutGroup(int axis) : axis_(axis) {}
  LinearLayoutGroup(const LinearLayoutGroup& other) = default;

  float spacing() const { return spacing_; }
  void SetSpacing(float s);
  bool childControlWidth() const { return control_[0]; }
  bool childControlHeight() const { return control_[1]; }
  bool childForceExpandWidth() const { return expand_[0]; }
  bool childForceExpandHeight() const { return expand_[1]; }
  void SetChildControlSize(bool width, bool height);
  void SetChildForceExpand(bool width, bool height);

  LayoutSizes ComputeSizes(int axis) const override;
  void Arrange(int axis) override;

 private:
  int axis_;
  float spacing_ = 0.f;
  bool control_[2] = {true, true};
  bool expand_[2] = {true, true};
};

class HorizontalLayoutGroup : public LinearLayoutGroup {
 public:
  HorizontalLayoutGroup() : LinearLayoutGroup(0) {}
  HorizontalLayoutGroup(const HorizontalLayoutGroup& other) = default;
  HV_CLONEABLE(HorizontalLayoutGroup)
};

class VerticalLayoutGroup : public LinearLayoutGroup {
 public:
  VerticalLayoutGroup() : LinearLayoutGroup(1) {}
  VerticalLayoutGroup(const VerticalLayoutGroup& other) = default;
  HV_CLONEABLE(VerticalLayoutGroup)
};

class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
  GridLayoutGroup() = default;
  GridLayoutGroup(const GridLayoutGroup& other) = default;
  HV_CLONEABLE(GridLayoutGroup)

  Vector2 cellSize() const { return cellSize_; }
  void SetCellSize(Vector2 s);
  Vector2 spacing() const { return spacing_; }
  void SetSpacing(Vector2 s);
  Constraint constraint() const { return constraint_; }
  int constraintCount() const { return constraintCount_; }
  // Counts below 1 are an argument error.
  void SetConstraint(Constraint c, int count = 2);

  LayoutSizes ComputeSizes(int axis) const override;
  void Arrange(int axis) override;

 private:
  int Columns(int count) const;
  Vector2 cellSize_{100.f, 100.f};
  Vector2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int constraintCount_ = 2;
};

enum class FitMode { Unconstrained, MinSize, PreferredSize };

class ContentSizeFitter : public Behaviour {
 public:
  ContentSizeFitter() = default;
  ContentSizeFitter(const ContentSizeFitter& other) = default;
  HV_CLONEABLE(ContentSizeFitter)

  FitMode horizontalFit() const { return fit_[0]; }
  FitMode verticalFit() const { return fit_[1]; }
  void SetHorizontalFit(FitMode m);
  void SetVerticalFit(FitMode m);
  void Fit(int axis);

 protected:
  void OnEnable() override;

 private:
  FitMode fit_[2] = {FitMode::Unconstrained, FitMode::Unconstrained};
};

class LayoutRebuilder {
 public:
  // Rebuilds the layout that rt belongs to (from its topmost enclosing group) now.
  static void ForceRebuildLayoutImmediate(RectTransform& rt);
  // Queues a rebuild for the end of LateUpdate.
  static void MarkLayoutForRebuild(RectTransform& rt);
};

class LayoutUtility {
 public:
  // What an object asks for along an axis (0: width, 1: height), combining its
  // graphic, its layout group and its layout element.
  static LayoutSizes GetSizes(const RectTransform& rt, int axis);
  static float GetMinSize(const RectTransform& rt, int axis) { return GetSizes(rt, axis).min; }
  static float GetPreferredSize(const RectTransform& rt, int axis) { return GetSizes(rt, axis).preferred; }
  static float GetFlexibleSize(const RectTransform& rt, int axis) { return GetSizes(rt, axis).flexible; }
};

}  // namespace engine
