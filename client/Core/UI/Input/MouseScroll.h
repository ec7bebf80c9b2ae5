#pragma once
// MouseScroll: the wheel's zoom change of this frame: the "Mouse ScrollWheel" axis
// times the frame time times `sensitivity`, zero while the axis is within `deadZone`.
// Main thread only.

#include "engine/Scene/Component.h"

namespace hv {

class MouseScroll : public engine::Behaviour {
 public:
  float deadZone = 0.01f;
  float sensitivity = 1.f;

  float DeltaValue() const { return deltaValue_; }

 protected:
  void OnUpdate() override;

 private:
  float deltaValue_ = 0.f;
};

}  // namespace hv
