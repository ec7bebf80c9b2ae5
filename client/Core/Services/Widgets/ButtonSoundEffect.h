#pragma once
// ButtonSoundEffect: gives the standard tap feedback at every click of a button.

#include "engine/Scene/Component.h"
#include "engine/UI/Button.h"

namespace hv {

class ButtonSoundEffect : public engine::Behaviour {
 public:
  ButtonSoundEffect() = default;
  ButtonSoundEffect(const ButtonSoundEffect& other) : engine::Behaviour(other), button_(other.button_) {}
  HV_CLONEABLE(ButtonSoundEffect)

  // Authored; the button on the same object when none is set.
  void SetButton(engine::Button* button) { button_ = button; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
};

}  // namespace hv
