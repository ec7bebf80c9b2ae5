#pragma once
// PinchInOut: the spread of a two-finger pinch: Value is the fingers' distance now
// over their distance when the pinch began (1 while no pinch runs), DeltaValue this
// frame's change of it, so a pinch's deltas add up to its spread minus 1.
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

namespace hv {

class PinchInOut : public engine::Behaviour {
 public:
  // An origin not yet taken; real touch positions are never negative.
  static constexpr engine::Vector2 Unset{-1000.f, -1000.f};

  float Value() const { return value_; }
  float DeltaValue() const { return deltaValue_; }
  // More than one touch is on the screen.
  static bool IsPinching();

 protected:
  void OnUpdate() override;

 private:
  engine::Vector2 originPositionA_ = Unset;
  engine::Vector2 originPositionB_ = Unset;
  // 1 from the start, so that a pinch already running in the first frame does not jump.
  float value_ = 1.f;
  float deltaValue_ = 0.f;
};

}  // namespace hv
