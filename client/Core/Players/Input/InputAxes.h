#pragma once
// InputAxes: an on-screen joystick. Dragging moves a virtual knob by half the pointer's
// way; the knob shown stays within boundsRadius of the origin, and the value is the
// knob's offset over boundsRadius (length at most 1), zero inside the dead zone
// (radial: the whole vector; per axis: each component). Released, the knob glides back
// to the origin at returnLerpSpeed. Canvas units; recomputed every frame.
//
//   auto* stick = knob->AddComponent<hv::InputAxes>();   // on the knob's rect object
//   stick->SetActionName("Movement");
//   engine::Vector2 v = stick->AxesValue();
//
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

#include <string>

namespace hv {

class InputAxes : public engine::Behaviour, public engine::DragReceiver {
 public:
  enum class DeadZoneMode : int { Radial = 0, PerAxis = 1 };

  bool invertHorizontal = false;
  bool invertVertical = false;
  DeadZoneMode deadZoneMode = DeadZoneMode::Radial;
  float deadZoneDistance = 0.2f;
  int boundsRadius = 50;
  float returnLerpSpeed = 10.f;
  engine::Vector2 origin;

  const std::string& ActionName() const { return actionName_; }
  void SetActionName(std::string name) { actionName_ = std::move(name); }
  engine::Vector2 AxesValue() const { return value_; }
  bool Drag() const { return drag_; }
  engine::Vector2 VirtualPosition() const { return virtualPosition_; }
  engine::Vector2 VisiblePosition() const { return visiblePosition_; }

  // The per-frame step (OnUpdate runs it with the frame time).
  void Step(float dt);

  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData&) override { drag_ = false; }

 protected:
  void OnCreate() override;
  void OnUpdate() override;
  void OnDisable() override;

 private:
  std::string actionName_;
  engine::Vector2 value_;
  engine::Vector2 virtualPosition_;
  engine::Vector2 visiblePosition_;
  engine::Ref<engine::RectTransform> knob_;
  bool drag_ = false;
};

}  // namespace hv
