#pragma once
// Movable: the drag of the primary pointer (a finger or the left mouse button) as a
// per-frame value: Value is the pointer's way since the button went down, DeltaValue
// this frame's part of it. A second finger stops the drag (Value becomes PinchMarker);
// once one finger is left the drag starts again where it is, without a jump.
// Screen pixels. Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

namespace hv {

class Movable : public engine::Behaviour {
 public:
  static constexpr engine::Vector2 PinchMarker{-1000.f, -1000.f};

  engine::Vector2 Value() const { return value_; }
  engine::Vector2 DeltaValue() const { return deltaValue_; }

  // The per-frame step; OnUpdate runs it.
  void Step();

 protected:
  void OnUpdate() override { Step(); }

 private:
  void Restart(engine::Vector2 position);

  engine::Vector2 originalPosition_;
  engine::Vector2 value_;
  engine::Vector2 deltaValue_;
};

}  // namespace hv
