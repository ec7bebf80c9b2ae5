#pragma once
// ButtonVibration: a selection vibration at every click of a button.

#include "AV/IVibrationService.h"
#include "Base/AppService.h"

#include "engine/Scene/Component.h"
#include "engine/UI/Button.h"

namespace hv {

class ButtonVibration : public engine::Behaviour, public engine::Injectable {
 public:
  ButtonVibration() = default;
  ButtonVibration(const ButtonVibration& other)
      : engine::Behaviour(other), vibration_(other.vibration_), button_(other.button_) {}
  HV_CLONEABLE(ButtonVibration)
  HV_INJECT(AppService<IVibrationService>)
  void Construct(IVibrationService* vibration) { vibration_ = vibration; }

  // Authored; the button on the same object when none is set.
  void SetButton(engine::Button* button) { button_ = button; }
  void Vibration();

 protected:
  void OnStart() override;

 private:
  IVibrationService* vibration_ = nullptr;
  engine::Ref<engine::Button> button_;
};

}  // namespace hv
