/*
 * Computes what objects ask for and writes the resulting sizes and positions into their
 * rectangles, one axis at a time, with axis 0 for x and 1 for y. Changes to a component only mark
 * its rectangle dirty. A rebuild finds the topmost layout node and walks down from it, once per
 * axis, letting a fitter size its object before the group on that object arranges its children.
 * Groups and fitters get their numbers from LayoutUtility::GetSizes, which asks a nested group in
 * turn, so requests travel up from the leaves while sizes travel down from the root.
 */
#include "engine/UI/Layout.h"

#include "engine/Core/Exception.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Graphic.h"
#include "engine/UI/UIEvents.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Relies on the enum listing the points row by row, three to a row. LowerCenter is 7: 7 % 3 = 1
// gives 0.5 along x, and 7 / 3 = 2 gives 1 along y.
float AlignmentFraction(Alignment a, int axis) {
  const int i = static_cast<int>(a);
  const int part = axis == 0 ? i % 3 : i / 3;
  return part * 0.5f;
}

namespace {

// Returns the first active and enabled component of the type, or null. Disabled ones are passed
// over, so switching a component off takes it out of layout.
template <class T>
T* Enabled(const SceneObject& o) {
  for (auto* c : o.GetComponents<T>()) {
    if (c->IsActiveAndEnabled()) return c;
  }
  return nullptr;
}

void Mark(Component& c) {
  if (auto* rt = RectTransform::Of(c.owner())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}
// On the way out (disable, teardown) a mark never creates the event system.
void MarkIfRunning(Component& c) {
  auto* rt = RectTransform::Of(c.owner());
  if (auto* events = UIEvents::Find(); events && rt) events->MarkLayoutDirty(rt);
}

// Below `rt`, depth first: fitters then groups along an axis, parents before children.
void ArrangeTree(RectTransform& rt, int axis) {
  SceneObject* o = rt.owner();
  // An inactive object ends the walk for its whole subtree, which keeps the sizes it had.
  if (!o || !o->IsActiveInHierarchy()) return;
  // The fitter has to come first, because Arrange divides up the object's own size, which the
  // fitter may just be changing.
  if (auto* fitter = Enabled<ContentSizeFitter>(*o)) fitter->Fit(axis);
  if (auto* group = Enabled<LayoutGroup>(*o)) group->Arrange(axis);
  for (int i = 0; i < rt.childCount(); ++i) {
    // A child without a RectTransform is skipped together with everything below it.
    if (auto* child = dynamic_cast<RectTransform*>(rt.GetChild(i))) ArrangeTree(*child, axis);
  }
}

bool IsLayoutNode(const SceneObject& o) {
  return Enabled<LayoutGroup>(o) != nullptr || Enabled<ContentSizeFitter>(o) != nullptr;
}

}  // namespace

/* LAYOUT ELEMENT */

void LayoutElement::SetIgnoreLayout(bool on) {
  ignoreLayout_ = on;
  Mark(*this);
}
// Slots come in pairs of width and height: minimum, then preferred, then flexible.
void LayoutElement::Set(int i, float v) {
  v_[i] = v;
  Mark(*this);
}
void LayoutElement::OnEnable() { Mark(*this); }
void LayoutElement::OnDisable() { MarkIfRunning(*this); }

/* UTILITY */

LayoutSizes LayoutUtility::GetSizes(const RectTransform& rt, int axis) {
  LayoutSizes s;
  const SceneObject* o = rt.owner();
  if (!o) return s;
  // An enabled group speaks for the object alone. Graphics on the same object count only when
  // there is none.
  if (auto* group = Enabled<LayoutGroup>(*o)) {
    s = group->ComputeSizes(axis);
  } else {
    for (auto* g : o->GetComponents<Graphic>()) {
      if (!g->IsActiveAndEnabled()) continue;
      // Several graphics on one object overlap, so the largest request wins; they are not added
      // up.
      s.min = std::max(s.min, g->MinSize(axis));
      s.preferred = std::max(s.preferred, g->PreferredSize(axis));
    }
  }
  if (auto* e = Enabled<LayoutElement>(*o)) {
    const float mn = axis == 0 ? e->minWidth() : e->minHeight();
    const float pr = axis == 0 ? e->preferredWidth() : e->preferredHeight();
    const float fl = axis == 0 ? e->flexibleWidth() : e->flexibleHeight();
    // An override replaces the content's value even when it is smaller. Any negative number, not
    // just -1, leaves the value alone.
    if (mn >= 0) s.min = mn;
    if (pr >= 0) s.preferred = pr;
    if (fl >= 0) s.flexible = fl;
  }
  // Keeps preferred at or above the minimum, which the interpolation and the clamp in
  // LinearLayoutGroup::Arrange depend on. With a minimum of 100 and content that prefers 40,
  // preferred becomes 100.
  s.preferred = std::max(s.preferred, s.min);
  return s;
}

/* REBUILDER */

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) {
  // Start from the topmost object of the chain of layout nodes around rt.
  RectTransform* root = &rt;
  // The climb ends at the first parent that is not a layout node, so a group beyond a plain object
  // in between is not reached.
  for (RectTransform* p = rt.parentRect(); p && p->owner() && IsLayoutNode(*p->owner()); p = p->parentRect()) root = p;
  ArrangeTree(*root, 0);
  // The vertical pass starts only after the whole tree has its widths, since wrapped text and
  // flexible grids derive their height from them.
  ArrangeTree(*root, 1);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rt) {
  if (!rt.owner()) return;
  UIEvents::Current().MarkLayoutDirty(&rt);
}

/* GROUP */

RectTransform& LayoutGroup::rectTransform() const { return static_cast<RectTransform&>(transform()); }

void LayoutGroup::SetPadding(Padding p) {
  padding_ = p;
  MarkDirty();
}
void LayoutGroup::SetChildAlignment(Alignment a) {
  alignment_ = a;
  MarkDirty();
}
void LayoutGroup::MarkDirty() { Mark(*this); }

void LayoutGroup::OnEnable() {
  if (auto* rt = RectTransform::Of(owner())) {
    dimensionsListener_.Set(rt->dimensionsChanged.AddListener([this] { MarkDirty(); }));
  }
  // Records the children as they are now, so the next OnLateUpdate does not mark the group again
  // for the same state.
  signature_ = ChildSignature();
  MarkDirty();
}
void LayoutGroup::OnDisable() {
  // Replaces the subscription with an empty one, so a disabled group no longer reacts to changes
  // of its rectangle.
  dimensionsListener_.Set({});
  MarkIfRunning(*this);
}
void LayoutGroup::OnLateUpdate() {
  // Children come and go without telling their parent: notice it here, once a frame.
  const uint64_t sig = ChildSignature();
  if (sig != signature_) {
    signature_ = sig;
    MarkDirty();
  }
}

// Folds the id and own active flag of the children into one number. The order matters in this sum,
// so moving a child among its siblings changes it as well.
uint64_t LayoutGroup::ChildSignature() const {
  uint64_t h = 1469598103934665603ull;
  for (auto& c : object().children()) {
    h = (h ^ static_cast<uint64_t>(c->GetInstanceID())) * 1099511628211ull;
    h = (h ^ (c->IsActiveSelf() ? 1u : 2u)) * 1099511628211ull;
  }
  return h;
}

// Returns the children in hierarchy order, which is the order in which they are placed. The
// pointers are not owned and serve for one calculation.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (auto& c : object().children()) {
    // A child that is being destroyed is left out already, so its place closes up.
    if (!c->IsActiveInHierarchy() || c->IsDestroying()) continue;
    auto* rt = RectTransform::Of(c.get());
    if (!rt) continue;
    if (auto* e = Enabled<LayoutElement>(*c); e && e->ignoreLayout()) continue;
    out.push_back(rt);
  }
  return out;
}

// Takes the required space without padding. In a group 1000 wide with no padding, 900 of content
// starts at 50 when centred. If the content is larger than the room, the difference is negative
// and centred content sticks out equally on both sides.
float LayoutGroup::StartOffset(int axis, float required) const {
  const float inner = rectTransform().rect().size()[axis] - (axis == 0 ? padding_.horizontal() : padding_.vertical());
  const float start = axis == 0 ? padding_.left : padding_.top;
  return start + (inner - required) * AlignmentFraction(alignment_, axis);
}

// Takes a position measured from the group's left or top edge and turns it into an anchored
// position. Only the given axis is touched, so the other pass keeps its result.
void LayoutGroup::PlaceChild(RectTransform& child, int axis, float position, float size, bool setSize) {
  // Anchor at the group's top-left corner along this axis.
  Vector2 aMin = child.anchorMin(), aMax = child.anchorMax();
  aMin[axis] = aMax[axis] = axis == 0 ? 0.f : 1.f;
  child.SetAnchors(aMin, aMax);
  if (setSize) {
    Vector2 sd = child.sizeDelta();
    // Both anchors now coincide on this axis, so the size delta is the size itself.
    sd[axis] = size;
    child.SetSizeDelta(sd);
  } else {
    // The passed size is replaced by the child's actual one, read after the anchors are set
    // because the rectangle depends on them.
    size = child.rect().size()[axis];
  }
  Vector2 ap = child.anchoredPosition();
  // Anchored positions refer to the pivot, and y grows upwards. With position 50, size 100 and a
  // centred pivot, x becomes 100 and y becomes -100.
  ap[axis] = axis == 0 ? position + size * child.pivot().x : -position - size * (1.f - child.pivot().y);
  child.SetAnchoredPosition(ap);
}

/* LINEAR */

void LinearLayoutGroup::SetSpacing(float s) {
  spacing_ = s;
  MarkDirty();
}
void LinearLayoutGroup::SetChildControlSize(bool width, bool height) {
  control_[0] = width;
  control_[1] = height;
  MarkDirty();
}
void LinearLayoutGroup::SetChildForceExpand(bool width, bool height) {
  expand_[0] = width;
  expand_[1] = height;
  MarkDirty();
}

namespace {
// A child that is not controlled asks for exactly its size delta. Forced expansion raises the
// flexible size to at least 1, so it can take a share of spare room.
LayoutSizes ChildSizes(const RectTransform& child, int axis, bool control, bool expand) {
  LayoutSizes s;
  if (control) {
    s = LayoutUtility::GetSizes(child, axis);
  } else {
    s.min = s.preferred = child.sizeDelta()[axis];
  }
  if (expand) s.flexible = std::max(s.flexible, 1.f);
  return s;
}
}  // namespace

// Along the group's own axis the children add up; across it the largest one decides.
LayoutSizes LinearLayoutGroup::ComputeSizes(int axis) const {
  const Padding p = padding();
  const float pad = axis == 0 ? p.horizontal() : p.vertical();
  LayoutSizes total;
  auto children = LayoutChildren();
  for (auto* c : children) {
    LayoutSizes s = ChildSizes(*c, axis, control_[axis], expand_[axis]);
    if (axis == axis_) {
      total.min += s.min + spacing_;
      total.preferred += s.preferred + spacing_;
      total.flexible += s.flexible;
    } else {
      total.min = std::max(total.min, s.min);
      total.preferred = std::max(total.preferred, s.preferred);
      total.flexible = std::max(total.flexible, s.flexible);
    }
  }
  // The loop added one spacing too many: three children of 100 with spacing 20 give 360, less 20
  // is 340. Without the check for children, an empty group would ask for less than its padding.
  if (axis == axis_ && !children.empty()) {
    total.min -= spacing_;
    total.preferred -= spacing_;
  }
  total.min += pad;
  total.preferred += pad;
  return total;
}

void LinearLayoutGroup::Arrange(int axis) {
  auto children = LayoutChildren();
  const Padding p = padding();
  const float size = rectTransform().rect().size()[axis];
  const float inner = size - (axis == 0 ? p.horizontal() : p.vertical());
  if (axis != axis_) {
    for (auto* c : children) {
      LayoutSizes s = ChildSizes(*c, axis, control_[axis], expand_[axis]);
      // A flexible child fills the inner size but never goes below its minimum; otherwise it stops
      // at its preferred size. The inner max keeps the clamp's upper bound from falling below the
      // lower one.
      const float childSize =
          control_[axis] ? std::clamp(inner, s.min, s.flexible > 0 ? std::max(inner, s.min) : s.preferred)
                         : c->rect().size()[axis];
      PlaceChild(*c, axis, StartOffset(axis, childSize), childSize, control_[axis]);
    }
    return;
  }
  // These totals include padding, so they are compared with the full size below, not with the
  // inner one.
  const LayoutSizes total = ComputeSizes(axis);
  float flexMultiplier = 0.f, minMaxLerp = 0.f;
  // Spare room per unit of flexible size: 300 wide, 150 preferred and 4 flexible in total give
  // 37.5.
  if (total.preferred < size && total.flexible > 0) flexMultiplier = (size - total.preferred) / total.flexible;
  // Shows how far the children get from minimum to preferred: 105 wide between 60 and 150 gives
  // 0.5. When both totals are equal the division would be by zero, and 0 serves because minimum
  // and preferred agree.
  if (total.min != total.preferred) minMaxLerp = std::clamp((size - total.min) / (total.preferred - total.min), 0.f, 1.f);
  float pos = axis == 0 ? p.left : p.top;
  // Nobody takes the spare room, so the children are aligned as one block. StartOffset wants the
  // size without padding, hence the subtraction.
  if (flexMultiplier == 0.f && total.preferred < size) {
    pos = StartOffset(axis, total.preferred - (axis == 0 ? p.horizontal() : p.vertical()));
  }
  for (auto* c : children) {
    LayoutSizes s = ChildSizes(*c, axis, control_[axis], expand_[axis]);
    float childSize = s.min + (s.preferred - s.min) * minMaxLerp + s.flexible * flexMultiplier;
    if (!control_[axis]) {
      // An uncontrolled child keeps its size and sits aligned inside its share of the row.
      const float own = c->rect().size()[axis];
      PlaceChild(*c, axis, pos + (childSize - own) * AlignmentFraction(childAlignment(), axis), own, false);
      pos += childSize + spacing_;
      continue;
    }
    PlaceChild(*c, axis, pos, childSize, true);
    pos += childSize + spacing_;
  }
}

/* GRID */

void GridLayoutGroup::SetCellSize(Vector2 s) {
  cellSize_ = s;
  MarkDirty();
}
void GridLayoutGroup::SetSpacing(Vector2 s) {
  spacing_ = s;
  MarkDirty();
}
void GridLayoutGroup::SetConstraint(Constraint c, int count) {
  // Checked before anything is stored, because the count is used as a divisor later.
  if (count < 1) throw ArgumentException("A grid constraint count must be at least 1.");
  constraint_ = c;
  constraintCount_ = count;
  MarkDirty();
}

// Returns at least 1, so callers can divide by it. Cells fill row by row, so a fixed row count
// becomes a column count by rounding up: 7 children in 3 rows need 3 columns.
int GridLayoutGroup::Columns(int count) const {
  if (count <= 0) return 1;
  switch (constraint_) {
    case Constraint::FixedColumnCount: return constraintCount_;
    case Constraint::FixedRowCount: return (count + constraintCount_ - 1) / constraintCount_;
    case Constraint::Flexible: break;
  }
  const float width = rectTransform().rect().width - padding().horizontal();
  // There is one gap fewer than there are cells, so one spacing is added to the width before
  // dividing: 320 with cells of 100 and gaps of 10 gives 330 / 110 = 3. The small addition keeps
  // an exact fit from being rounded down.
  const int fit = static_cast<int>(std::floor((width + spacing_.x + 0.001f) / (cellSize_.x + spacing_.x)));
  return std::clamp(fit, 1, count);
}

LayoutSizes GridLayoutGroup::ComputeSizes(int axis) const {
  const int n = static_cast<int>(LayoutChildren().size());
  LayoutSizes s;
  if (axis == 0) {
    // With no constraint, the grid can shrink to one column and prefers a roughly square shape: 7
    // children prefer 3 columns.
    int minCols = 1, prefCols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(std::max(n, 1)))));
    if (constraint_ == Constraint::FixedColumnCount) minCols = prefCols = constraintCount_;
    if (constraint_ == Constraint::FixedRowCount) minCols = prefCols = (std::max(n, 1) + constraintCount_ - 1) / constraintCount_;
    auto width = [&](int cols) { return padding().horizontal() + cols * cellSize_.x + (cols - 1) * spacing_.x; };
    s.min = width(minCols);
    s.preferred = width(prefCols);
  } else {
    const int cols = Columns(n);
    const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    // The max keeps an empty grid from counting a negative gap, so it asks for its padding alone.
    s.min = s.preferred = padding().vertical() + rows * cellSize_.y + std::max(rows - 1, 0) * spacing_.y;
  }
  return s;
}

void GridLayoutGroup::Arrange(int axis) {
  auto children = LayoutChildren();
  const int n = static_cast<int>(children.size());
  const int cols = Columns(n);
  const int rows = n == 0 ? 0 : (n + cols - 1) / cols;
  const float required = axis == 0 ? cols * cellSize_.x + (cols - 1) * spacing_.x
                                   : rows * cellSize_.y + std::max(rows - 1, 0) * spacing_.y;
  const float start = StartOffset(axis, required);
  for (int i = 0; i < n; ++i) {
    // With 3 columns, child 4 lands in column 1 (4 % 3) and row 1 (4 / 3), both counted from zero.
    const int index = axis == 0 ? i % cols : i / cols;
    const float pos = start + index * (cellSize_[axis] + spacing_[axis]);
    // The cell size overrides whatever the child or its layout element asks for.
    PlaceChild(*children[static_cast<size_t>(i)], axis, pos, cellSize_[axis], true);
  }
}

/* FITTER */

void ContentSizeFitter::SetHorizontalFit(FitMode m) {
  fit_[0] = m;
  Mark(*this);
}
void ContentSizeFitter::SetVerticalFit(FitMode m) {
  fit_[1] = m;
  Mark(*this);
}
void ContentSizeFitter::OnEnable() { Mark(*this); }

void ContentSizeFitter::Fit(int axis) {
  if (fit_[axis] == FitMode::Unconstrained) return;
  auto* rt = RectTransform::Of(owner());
  if (!rt) return;
  // Reads the sizes of the fitter's own object, which come from its group's children or from its
  // graphics.
  const LayoutSizes s = LayoutUtility::GetSizes(*rt, axis);
  rt->SetSizeWithCurrentAnchors(axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical,
                                fit_[axis] == FitMode::MinSize ? s.min : s.preferred);
}

}  // namespace engine
