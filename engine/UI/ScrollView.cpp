/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel, scrollbars, code and
 * its own momentum. Each of these works out a target and hands it to SetContentPosition, which
 * writes the position, refreshes the bars and notifies listeners. OnLateUpdate measures the speed
 * while a drag lasts and afterwards spends it as a fling or a spring back. Bounds are measured
 * afresh in viewport space for each step, so a resized content or viewport is taken into account
 * without being announced.
 */
#include "engine/UI/ScrollView.h"

#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneObject.h"
#include "engine/UI/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// How far past its end a dragged content goes for a pointer overshoot.
float RubberDelta(float overStretching, float viewSize) {
  // The result grows with the overshoot but stays below viewSize: with a view of 100, an overshoot
  // of 100 gives (1 - 1 / 1.55) * 100, about 35.5. An empty view would divide by zero.
  if (viewSize <= 0.f) return 0.f;
  return (1.f - 1.f / (std::fabs(overStretching) * 0.55f / viewSize + 1.f)) * viewSize *
         (overStretching < 0.f ? -1.f : 1.f);
}

// A critically damped spring step towards target. velocity is both read and written, so the caller
// must carry it from frame to frame. The floor on smoothTime keeps a zero elasticity from dividing
// by zero.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.f / smoothTime;
  const float x = omega * dt;
  const float exp = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * dt;
  velocity = (velocity - omega * temp) * exp;
  float output = target + (change + temp) * exp;
  // True once the step has reached or passed the target from the side it started on; it then lands
  // exactly there and stops, so the spring does not swing back.
  if ((target - current > 0.f) == (output > target)) {
    output = target;
    velocity = 0.f;
  }
  return output;
}

Vector2 Pos(const RectTransform& rt) { return rt.anchoredPosition(); }
}  // namespace

// Copies the settings only. Content, viewport, bars, their listeners and any motion in progress
// are not taken over.
ScrollView::ScrollView(const ScrollView& other)
    : Behaviour(other),
      horizontal_(other.horizontal_),
      vertical_(other.vertical_),
      movement_(other.movement_),
      elasticity_(other.elasticity_),
      inertia_(other.inertia_),
      deceleration_(other.deceleration_),
      sensitivity_(other.sensitivity_) {}

RectTransform* ScrollView::viewport() const {
  if (auto* v = viewport_.Get()) return v;
  return RectTransform::Of(owner());
}

Rect ScrollView::ViewBounds() const {
  auto* v = viewport();
  return v ? v->rect() : Rect{};
}

Rect ScrollView::ContentBounds() const {
  auto* c = content_.Get();
  auto* v = viewport();
  if (!c || !v) return {};
  auto corners = c->GetWorldCorners();
  float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
  // Taking the extremes of all four corners gives an upright box even when the content is rotated
  // against the viewport.
  for (auto& w : corners) {
    const Vector3 p = v->InverseTransformPoint(w);
    x0 = std::min(x0, p.x);
    y0 = std::min(y0, p.y);
    x1 = std::max(x1, p.x);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

// Example for the vertical axis with a view of 0..100: content that would lie at -250..50 leaves a
// gap on top and gets +50, while content at 50..350 leaves one below and gets -50. Zero means in
// bounds, or an axis that is switched off.
Vector2 ScrollView::OffsetFor(Vector2 delta) const {
  Vector2 offset;
  if (movement_ == MovementType::Unrestricted) return offset;
  const Rect view = ViewBounds();
  const Rect content = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !horizontal_ : !vertical_) continue;
    float mn = content.min()[a] + delta[a], mx = content.max()[a] + delta[a];
    // Content smaller than the view sits at its top (vertical) or left (horizontal) end.
    const float contentSize = content.size()[a], viewSize = view.size()[a];
    // The bounds are widened to the view's size on the side that may stay empty. In a view of
    // 0..100, content at 60..100 counts as 0..100 and rests, while content at 0..40 counts as
    // -60..40 and is sent up by 60.
    if (contentSize < viewSize) {
      const float pivot = a == 1 ? 1.f : 0.f;
      const float extra = viewSize - contentSize;
      mn -= extra * pivot;
      mx += extra * (1.f - pivot);
    }
    if (mx < view.max()[a]) offset[a] = view.max()[a] - mx;
    else if (mn > view.min()[a]) offset[a] = view.min()[a] - mn;
  }
  return offset;
}

void ScrollView::SetContentPosition(Vector2 p) {
  auto* c = content_.Get();
  if (!c) return;
  Vector2 cur = Pos(*c);
  if (!horizontal_) p.x = cur.x;
  if (!vertical_) p.y = cur.y;
  if (p == cur) return;
  c->SetAnchoredPosition(p);
  // Bars come before listeners, so a listener that reads a bar finds it in step with the content.
  UpdateScrollbars();
  Notify();
}

void ScrollView::Notify() {
  const Vector2 n = normalizedPosition();
  if (n == lastNotified_) return;
  // Stored before the call, so a listener that moves the content again is compared with the new
  // value and does not repeat this one.
  lastNotified_ = n;
  onValueChanged.Invoke(n);
}

float ScrollView::NormalizedPosition(int a) const {
  const Rect view = ViewBounds(), content = ContentBounds();
  const float range = content.size()[a] - view.size()[a];
  if (range <= 0.f) return view.min()[a] > content.min()[a] ? 1.f : 0.f;
  // With a view of 0..100 and content at -200..100 the range is 200, and (0 + 200) / 200 = 1 is
  // the top end.
  return (view.min()[a] - content.min()[a]) / range;
}

void ScrollView::SetNormalizedPosition(Vector2 p) {
  SetNormalizedPosition(0, p.x);
  SetNormalizedPosition(1, p.y);
}

void ScrollView::SetNormalizedPosition(int a, float v) {
  auto* c = content_.Get();
  if (!c) return;
  const Rect view = ViewBounds(), content = ContentBounds();
  const float range = content.size()[a] - view.size()[a];
  const float wantedMin = view.min()[a] - v * range;
  Vector2 p = Pos(*c);
  // Shifts the position by the distance the content's lower edge has to travel. For a range of 200
  // and v = 0.5 the edge belongs at -100, so from -200 the content moves by +100. This needs one
  // unit of anchored position to equal one unit of viewport space.
  p[a] += wantedMin - content.min()[a];
  const bool wasH = horizontal_, wasV = vertical_;
  horizontal_ = vertical_ = true;  // code may place the content on any axis
  SetContentPosition(p);
  horizontal_ = wasH;
  vertical_ = wasV;
  // Stops a fling on this axis from carrying the content away from the place just set.
  velocity_[a] = 0.f;
}

void ScrollView::OnBeginDrag(PointerEventData& e) {
  auto* v = viewport();
  auto* c = content_.Get();
  if (!v || !c || !IsActiveAndEnabled()) return;
  // From where the finger went down, so the content stays under it past the drag threshold.
  v->ScreenPointToLocalPoint(e.pressPosition, nullptr, pointerStart_);
  contentStart_ = Pos(*c);
  dragging_ = true;
  velocity_ = {};
}

void ScrollView::OnDrag(PointerEventData& e) {
  auto* v = viewport();
  if (!dragging_ || !v || !content_.Get()) return;
  Vector2 local;
  if (!v->ScreenPointToLocalPoint(e.position, nullptr, local)) return;
  // Worked out from the start of the drag rather than from the last event, so limits and rubber
  // banding do not add up and the content meets the finger again on the way back.
  Vector2 pos = contentStart_ + (local - pointerStart_);
  const Vector2 offset = OffsetFor(pos - Pos(*content_.Get()));
  pos += offset;
  if (movement_ == MovementType::Elastic) {
    const Rect view = ViewBounds();
    for (int a = 0; a < 2; ++a) {
      // pos was just put exactly at the end; this lets it go past again by the damped amount, on
      // the side it was pulled to.
      if (offset[a] != 0.f) pos[a] -= RubberDelta(offset[a], view.size()[a]);
    }
  }
  SetContentPosition(pos);
}

// The velocity is kept, and the next OnLateUpdate carries on with it as a fling.
void ScrollView::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollView::OnScroll(PointerEventData& e) {
  auto* c = content_.Get();
  if (!c || !IsActiveAndEnabled()) return;
  Vector2 delta = e.scrollDelta;
  delta.y = -delta.y;  // wheel up shows what is above
  if (vertical_ && !horizontal_) {
    // A one-axis view takes the stronger wheel component, so a sideways wheel also scrolls a
    // vertical list.
    if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
    delta.x = 0.f;
  } else if (horizontal_ && !vertical_) {
    if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
    delta.y = 0.f;
  }
  Vector2 pos = Pos(*c) + delta * sensitivity_;
  // Elastic movement may overshoot here and is pulled back by OnLateUpdate.
  if (movement_ == MovementType::Clamped) pos += OffsetFor(pos - Pos(*c));
  SetContentPosition(pos);
}

void ScrollView::OnLateUpdate() {
  auto* c = content_.Get();
  if (!c) return;
  const float dt = static_cast<float>(FrameLoop::Current().Time().unscaledDeltaTime);
  // The drag speed below divides by dt.
  if (dt <= 0.f) return;
  const Vector2 offset = OffsetFor({});
  if (!dragging_ && (offset != Vector2{} || velocity_ != Vector2{})) {
    Vector2 pos = Pos(*c);
    for (int a = 0; a < 2; ++a) {
      if (movement_ == MovementType::Elastic && offset[a] != 0.f) {
        float speed = velocity_[a];
        pos[a] = SmoothDamp(pos[a], pos[a] + offset[a], speed, elasticity_, dt);
        // The spring and the fling only approach zero, so speeds under one unit per second are cut
        // off to let the view come to rest.
        if (std::fabs(speed) < 1.f) speed = 0.f;
        velocity_[a] = speed;
      } else if (inertia_) {
        // Raising the rate to dt makes the slowdown independent of the frame rate: at 0.135, a
        // speed of 1000 is 135 after one second however many frames that took.
        velocity_[a] *= std::pow(deceleration_, dt);
        if (std::fabs(velocity_[a]) < 1.f) velocity_[a] = 0.f;
        pos[a] += velocity_[a] * dt;
      } else {
        velocity_[a] = 0.f;
      }
    }
    if (movement_ == MovementType::Clamped) {
      const Vector2 o = OffsetFor(pos - Pos(*c));
      pos += o;
      for (int a = 0; a < 2; ++a) {
        if (o[a] != 0.f) velocity_[a] = 0.f;
      }
    }
    SetContentPosition(pos);
  }
  if (dragging_ && inertia_) {
    const Vector2 newVelocity = (Pos(*c) - previousPosition_) / dt;
    // Blends towards the newest speed, by a sixth at 60 frames per second, so one uneven frame
    // before release does not decide the fling.
    velocity_ = Vector2::Lerp(velocity_, newVelocity, dt * 10.f);
  }
  // Must follow the speed measurement, which needs the position of the frame before.
  previousPosition_ = Pos(*c);
  UpdateScrollbars();
  Notify();
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = {};
}

/* SCROLLBARS */

Scrollbar* ScrollView::horizontalScrollbar() const { return bars_[0].Get(); }
Scrollbar* ScrollView::verticalScrollbar() const { return bars_[1].Get(); }

Disposable ScrollView::FollowScrollbar(Scrollbar& bar, int axis) {
  return bar.onValueChanged.AddListener([this, axis](float v) {
    // Changes that UpdateScrollbars itself makes to a bar are ignored, or they would move the
    // content in turn.
    if (!updatingBars_) SetNormalizedPosition(axis, v);
  });
}

void ScrollView::SetHorizontalScrollbar(Scrollbar* bar, ScrollbarVisibility visibility, float spacing) {
  bars_[0] = bar;
  barVisibility_[0] = visibility;
  barSpacing_[0] = spacing;
  barListeners_[0].Set(bar ? FollowScrollbar(*bar, 0) : Disposable());
  UpdateScrollbars();
}

void ScrollView::SetVerticalScrollbar(Scrollbar* bar, ScrollbarVisibility visibility, float spacing) {
  bars_[1] = bar;
  barVisibility_[1] = visibility;
  barSpacing_[1] = spacing;
  barListeners_[1].Set(bar ? FollowScrollbar(*bar, 1) : Disposable());
  UpdateScrollbars();
}

void ScrollView::UpdateScrollbars() {
  if (!content_.Get()) return;
  updatingBars_ = true;
  const Rect view = ViewBounds(), content = ContentBounds();
  for (int a = 0; a < 2; ++a) {
    Scrollbar* bar = bars_[a].Get();
    if (!bar) continue;
    const float contentSize = content.size()[a];
    // The small margin keeps rounding from showing a bar when content and view are equally large.
    const bool needed = contentSize > view.size()[a] + 0.001f;
    if (barVisibility_[a] != ScrollbarVisibility::Permanent && bar->object().IsActiveSelf() != needed) {
      bar->object().SetActive(needed);
      // The viewport takes the bar's room only while the bar shows.
      auto* v = viewport_.Get();
      auto* barRt = RectTransform::Of(&bar->object());
      if (barVisibility_[a] == ScrollbarVisibility::AutoHideAndExpandViewport && v && barRt) {
        Vector2 sd = v->sizeDelta();
        // 1 - a is the axis across the bar, so a vertical bar takes width: 20 wide with a spacing
        // of -3 gives -(20 - 3) = -17.
        sd[1 - a] = needed ? -(barRt->rect().size()[1 - a] + barSpacing_[a]) : 0.f;
        v->SetSizeDelta(sd);
        // Keep the viewport's left and top edges where they were.
        Vector2 ap = v->anchoredPosition();
        ap[1 - a] = sd[1 - a] * v->pivot()[1 - a];
        v->SetAnchoredPosition(ap);
      }
    }
    // The handle covers the visible share: a view of 100 over content of 300 gives a third, and
    // content that fits fills the bar.
    bar->SetSize(contentSize > 0.f ? std::clamp(view.size()[a] / contentSize, 0.f, 1.f) : 1.f);
    bar->SetValueWithoutNotify(NormalizedPosition(a));
  }
  updatingBars_ = false;
}

}  // namespace engine
