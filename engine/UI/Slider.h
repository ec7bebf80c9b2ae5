#pragma once
// Slider: a value in [minValue, maxValue] set by dragging (or tapping) along the
// control, shown by stretching a fill rectangle and moving a handle.
//
//   auto* slider = obj->AddComponent<engine::Slider>();
//   slider->SetRange(0, 100);
//   slider->SetWholeNumbers(true);
//   slider->SetFillRect(fill);  slider->SetHandleRect(handle);
//   slider->onValueChanged.AddListener([](float v) { SetVolume(v); });
//   slider->SetValueWithoutNotify(40);
//
// Values are clamped to the range (and rounded with whole numbers); onValueChanged
// fires only when the stored value changes. Main thread only.

#include "engine/Reactive/Callbacks.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Selectable.h"

namespace engine {

class Slider : public Selectable, public DragReceiver {
 public:
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Slider() = default;
  Slider(const Slider& other) : Selectable(other), min_(other.min_), max_(other.max_), whole_(other.whole_),
                                value_(other.value_), direction_(other.direction_) {}
  HV_CLONEABLE(Slider)

  float minValue() const { return min_; }
  float maxValue() const { return max_; }
  void SetRange(float min, float max);
  bool wholeNumbers() const { return whole_; }
  void SetWholeNumbers(bool on);
  float value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float normalizedValue() const;
  void SetNormalizedValue(float n);
  Direction direction() const { return direction_; }
  void SetDirection(Direction d);
  RectTransform* fillRect() const { return static_cast<RectTransform*>(fill_.Get()); }
  void SetFillRect(RectTransform* rt);
  RectTransform* handleRect() const { return static_cast<RectTransform*>(handle_.Get()); }
  void SetHandleRect(RectTransform* rt);

  Callbacks<float> onValueChanged;

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData&) override {}

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  void SetFromPointer(Vector2 screenPoint);
  int axis() const { return direction_ == Direction::LeftToRight || direction_ == Direction::RightToLeft ? 0 : 1; }
  bool reversed() const { return direction_ == Direction::RightToLeft || direction_ == Direction::TopToBottom; }
  float min_ = 0.f;
  float max_ = 1.f;
  bool whole_ = false;
  float value_ = 0.f;
  Direction direction_ = Direction::LeftToRight;
  Ref<Component> fill_;
  Ref<Component> handle_;
};

}  // namespace engine
