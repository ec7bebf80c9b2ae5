/*
 * Holds a value within a range and shows it by anchoring a fill and a handle along one axis.
 * SetFromPointer converts presses and drags to a 0..1 fraction of the track and then to a value,
 * which passes through Set like calls from code. Set stores the value before notifying, so a
 * listener reads the new one.
 */
#include "engine/UI/Slider.h"

#include "engine/Scene/SceneObject.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetRange(float min, float max) {
  min_ = min;
  max_ = max;
  Set(value_, true);
  // Set returns early when the value still fits, but its fraction may change: 5 moves from 0.5 to
  // 0.25 when 0..10 becomes 0..20.
  UpdateVisuals();
}
void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
  UpdateVisuals();
}
void Slider::SetDirection(Direction d) {
  direction_ = d;
  UpdateVisuals();
}
void Slider::SetFillRect(RectTransform* rt) {
  fill_ = rt;
  UpdateVisuals();
}
void Slider::SetHandleRect(RectTransform* rt) {
  handle_ = rt;
  UpdateVisuals();
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0.f;
  return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}
void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * n); }

void Slider::Set(float v, bool notify) {
  // The ends may be given in falling order, and std::clamp needs the lower one first.
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::UpdateVisuals() {
  const int a = axis();
  const float n = normalizedValue();
  if (auto* fill = fillRect()) {
    Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
    if (reversed()) {
      mn[a] = 1.f - n;
      mx[a] = 1.f;
    } else {
      mn[a] = 0.f;
      mx[a] = n;
    }
    fill->SetAnchors(mn, mx);
  }
  if (auto* handle = handleRect()) {
    Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
    mn[a] = mx[a] = reversed() ? 1.f - n : n;
    handle->SetAnchors(mn, mx);
  }
}

void Slider::SetFromPointer(Vector2 screenPoint) {
  // Measure along the area the handle (or fill) moves in, else the slider itself.
  RectTransform* area = nullptr;
  if (auto* h = handleRect()) area = h->parentRect();
  if (!area) {
    if (auto* f = fillRect()) area = f->parentRect();
  }
  if (!area) area = RectTransform::Of(owner());
  if (!area) return;
  Vector2 local;
  if (!area->ScreenPointToLocalPoint(screenPoint, nullptr, local)) return;
  const Rect r = area->rect();
  const int a = axis();
  const float size = r.size()[a];
  if (size <= 0.f) return;
  // On an area of 200 starting at -100, a local 50 gives 150 / 200 = 0.75, or 0.25 when reversed.
  float n = std::clamp((local[a] - r.min()[a]) / size, 0.f, 1.f);
  if (reversed()) n = 1.f - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  // The base handler records the press that the visual state needs.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}
void Slider::OnBeginDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}
void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace engine
