#pragma once
// ButtonVibration: a selection vibration at every click of a button.

#include "engine/Scene/Component.h"
#include "engine/UI/Button.h"

namespace hv {

class ButtonVibration : public engine::Behaviour {
 public:
  ButtonVibration() = default;
  ButtonVibration(const ButtonVibration& other) : engine::Behaviour(other), button_(other.button_) {}
  HV_CLONEABLE(ButtonVibration)

  // Authored; the button on the same object when none is set.
  void SetButton(engine::Button* button) { button_ = button; }
  void Vibration();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
};

}  // namespace hv
