#pragma once
// Scrollbar: a handle of proportional size sliding along a track; its value (0..1)
// is the scroll position it stands for.
//
//   auto* bar = obj->AddComponent<engine::Scrollbar>();
//   bar->SetDirection(engine::Scrollbar::Direction::BottomToTop);
//   bar->SetHandleRect(handleRect);      // a child of the sliding area
//   bar->onValueChanged.AddListener([](float v) { Scroll(v); });
//
// Value and size are clamped to 0..1; with numberOfSteps > 1 the value snaps to
// them. onValueChanged fires only on a change. Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"

namespace engine {

class Scrollbar : public Selectable, public DragReceiver {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Scrollbar() = default;
  Scrollbar(const Scrollbar& other)
      : Selectable(other), direction_(other.direction_), value_(other.value_), size_(other.size_),
        steps_(other.steps_) {}
  HV_CLONEABLE(Scrollbar)

  Direction direction() const { return direction_; }
  void SetDirection(Direction d);
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float size() const { return size_; }
  void SetSize(float s);
  int numberOfSteps() const { return steps_; }
  void SetNumberOfSteps(int n);
  RectTransform* handleRect() const { return handle_.Get(); }
  void SetHandleRect(RectTransform* rt);

  Callbacks<float> onValueChanged;

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  Direction direction_ = Direction::LeftToRight;
  float value_ = 0.f;
  float size_ = 0.2f;
  int steps_ = 0;
  Ref<RectTransform> handle_;
  float grabOffset_ = 0.f;  // pointer to handle centre at drag start, along the axis
};

}  // namespace engine
