#pragma once
// ZoomInOut: the crop zoom between 0 and 1, set by the slider and moved by the pinch
// (while two fingers are down) and the wheel; the slider follows it without raising
// its change event. Main thread only.

#include "Core/UI/Input/MouseScroll.h"
#include "Core/UI/Input/PinchInOut.h"

#include "engine/Scene/Component.h"
#include "engine/UI/Slider.h"

namespace hv {

class ZoomInOut : public engine::Behaviour {
 public:
  float Value() const { return value_; }

  /* TEMPLATE PARTS */
  void SetParts(engine::Slider* slider, MouseScroll* mouseScroll, PinchInOut* pinchInOut) {
    slider_ = slider;
    mouseScroll_ = mouseScroll;
    pinchInOut_ = pinchInOut;
  }
  // The starting value, before the object starts.
  void SetInitialValue(float value) { SetValue(value); }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void SetValue(float value);

  engine::Ref<engine::Slider> slider_;
  engine::Ref<MouseScroll> mouseScroll_;
  engine::Ref<PinchInOut> pinchInOut_;
  float value_ = 0.f;
};

}  // namespace hv
