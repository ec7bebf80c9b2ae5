/*
 * Keeps a value and a handle size in 0..1 and shows them by moving the handle's anchors. Value
 * changes, from code or from a drag, go through Set, which clamps, snaps, redraws and then
 * notifies. OnBeginDrag must run before OnDrag, because it records where the handle was grabbed.
 */
#include "engine/UI/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Scrollbar::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}
void Scrollbar::SetSize(float s) {
  size_ = std::clamp(s, 0.f, 1.f);
  UpdateVisuals();
}
void Scrollbar::SetNumberOfSteps(int n) {
  steps_ = std::max(n, 0);
  Set(value_, true);
}
void Scrollbar::SetHandleRect(RectTransform* rt) {
  handle_ = rt;
  UpdateVisuals();
}

void Scrollbar::Set(float v, bool notify) {
  v = std::clamp(v, 0.f, 1.f);
  // With 5 steps, 0.6 becomes round(2.4) / 4 = 0.5; snapping before the comparison keeps moves
  // within a step silent.
  if (steps_ > 1) v = std::round(v * static_cast<float>(steps_ - 1)) / static_cast<float>(steps_ - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::UpdateVisuals() {
  RectTransform* h = handle_.Get();
  if (!h) return;
  const int a = axis();
  float v = value_;
  if (reversed()) v = 1.f - v;
  const float start = v * (1.f - size_);
  Vector2 mn = h->anchorMin(), mx = h->anchorMax();
  mn[a] = start;
  mx[a] = start + size_;
  h->SetAnchors(mn, mx);
}

void Scrollbar::OnBeginDrag(PointerEventData& e) {
  RectTransform* h = handle_.Get();
  RectTransform* area = h ? h->parentRect() : nullptr;
  Vector2 local;
  if (!area || !area->ScreenPointToLocalPoint(e.position, nullptr, local)) return;
  const int a = axis();
  // The rect's centre is added because the pivot need not be in the middle.
  const Vector2 handleCenter = Vector2(h->localPosition().x, h->localPosition().y) + h->rect().center();
  grabOffset_ = local[a] - handleCenter[a];
}

void Scrollbar::OnDrag(PointerEventData& e) {
  if (!IsInteractable()) return;
  RectTransform* h = handle_.Get();
  RectTransform* area = h ? h->parentRect() : nullptr;
  Vector2 local;
  if (!area || !area->ScreenPointToLocalPoint(e.position, nullptr, local)) return;
  const int a = axis();
  const Rect r = area->rect();
  const float travel = r.size()[a] * (1.f - size_);
  if (travel <= 0.f) return;
  // Inverts UpdateVisuals: on a track of 200 starting at -100 with size 0.4, a handle centre at 0
  // gives 0 - 40 + 100 = 60, and 60 / 120 = 0.5.
  const float handleStart = local[a] - grabOffset_ - r.size()[a] * size_ * 0.5f - r.min()[a];
  float v = handleStart / travel;
  if (reversed()) v = 1.f - v;
  SetValue(v);
}

}  // namespace engine
