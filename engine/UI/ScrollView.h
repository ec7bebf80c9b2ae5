#pragma once
// ScrollView: a viewport onto a larger content rectangle that the user drags,
// flings or wheels, with optional scrollbars kept in step.
//
//   auto* scroll = obj->AddComponent<engine::ScrollView>();
//   scroll->SetViewport(viewportRect);          // usually masked
//   scroll->SetContent(contentRect);            // a child of the viewport
//   scroll->SetHorizontal(false);
//   scroll->SetVerticalScrollbar(bar, engine::ScrollView::ScrollbarVisibility::AutoHideAndExpandViewport, -3);
//   scroll->onValueChanged.AddListener([](engine::Vector2 pos) { ... });
//   scroll->SetVerticalNormalizedPosition(1);   // top
//
// Positions are normalised: 0 is the left or bottom end, 1 the right or top end.
// Elastic movement lets the content be dragged past its ends and springs back over
// `elasticity` seconds; clamped movement stops at the ends; inertia carries a fling
// on, slowing by decelerationRate per second. Motion runs in LateUpdate on the
// unscaled clock. Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

namespace engine {

class Scrollbar;

class ScrollView : public Behaviour, public DragReceiver, public ScrollReceiver {
 public:
  enum class MovementType { Unrestricted, Elastic, Clamped };
  enum class ScrollbarVisibility { Permanent, AutoHide, AutoHideAndExpandViewport };

  ScrollView() = default;
  ScrollView(const ScrollView& other);
  HV_CLONEABLE(ScrollView)

  RectTransform* content() const { return content_.Get(); }
  void SetContent(RectTransform* rt) { content_ = rt; }
  // The visible area; the view's own rectangle when none is set.
  RectTransform* viewport() const;
  void SetViewport(RectTransform* rt) { viewport_ = rt; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool on) { horizontal_ = on; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool on) { vertical_ = on; }
  MovementType movementType() const { return movement_; }
  void SetMovementType(MovementType m) { movement_ = m; }
  float elasticity() const { return elasticity_; }
  void SetElasticity(float s) { elasticity_ = s; }
  bool inertia() const { return inertia_; }
  void SetInertia(bool on) { inertia_ = on; }
  float decelerationRate() const { return deceleration_; }
  void SetDecelerationRate(float r) { deceleration_ = r; }
  float scrollSensitivity() const { return sensitivity_; }
  void SetScrollSensitivity(float s) { sensitivity_ = s; }
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  bool isDragging() const { return dragging_; }

  /* POSITION */
  Vector2 normalizedPosition() const { return {horizontalNormalizedPosition(), verticalNormalizedPosition()}; }
  float horizontalNormalizedPosition() const { return NormalizedPosition(0); }
  float verticalNormalizedPosition() const { return NormalizedPosition(1); }
  void SetNormalizedPosition(Vector2 p);
  void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition(0, v); }
  void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition(1, v); }
  // The content's bounds and the viewport's, in viewport space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;

  /* SCROLLBARS */
  void SetHorizontalScrollbar(Scrollbar* bar, ScrollbarVisibility visibility = ScrollbarVisibility::Permanent,
                              float spacing = 0.f);
  void SetVerticalScrollbar(Scrollbar* bar, ScrollbarVisibility visibility = ScrollbarVisibility::Permanent,
                            float spacing = 0.f);
  Scrollbar* horizontalScrollbar() const;
  Scrollbar* verticalScrollbar() const;

  Callbacks<Vector2> onValueChanged;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;

 protected:
  void OnLateUpdate() override;
  void OnDisable() override;

 private:
  float NormalizedPosition(int axis) const;
  void SetNormalizedPosition(int axis, float v);
  // How far the content must move (per axis) to be back inside its bounds after delta.
  Vector2 OffsetFor(Vector2 delta) const;
  void SetContentPosition(Vector2 p);
  void UpdateScrollbars();
  // Moves the content as the bar is dragged, until the bar is replaced or this goes.
  Disposable FollowScrollbar(Scrollbar& bar, int axis);
  void Notify();

  Ref<RectTransform> content_;
  Ref<RectTransform> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  MovementType movement_ = MovementType::Elastic;
  float elasticity_ = 0.1f;
  bool inertia_ = true;
  float deceleration_ = 0.135f;
  float sensitivity_ = 1.f;
  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 pointerStart_;
  Vector2 contentStart_;
  Vector2 previousPosition_;
  Vector2 lastNotified_{-1.f, -1.f};
  Ref<Scrollbar> bars_[2];
  SerialDisposable barListeners_[2];
  ScrollbarVisibility barVisibility_[2] = {ScrollbarVisibility::Permanent, ScrollbarVisibility::Permanent};
  float barSpacing_[2] = {0.f, 0.f};
  bool updatingBars_ = false;
};

}  // namespace engine
