#pragma once
// ToggleButton: an on/off switch made of two buttons (the one shown while on
// switches off, the one shown while off switches on) and an animation that plays
// the switch; the settings and privacy screens and the audio mute view use it.
//
//   toggle->SetIsOn(true);                         // fires onClick(true), plays "ToggleOn"
//   toggle->OnClickAsObservable().Subscribe([](bool on) { Save(on); }).AddTo(owner);
//
// While the animation plays both buttons are hidden; they come back when it ends (at
// once for a toggle without an animation).
// Main thread only.

#include "View/UI/ToggleButtonAnimation.h"

#include "engine/Reactive/Callbacks.h"
#include "engine/Reactive/Observable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class ToggleButton : public engine::Behaviour {
 public:
  // The event with the new state.
  using ToggleEvent = engine::Callbacks<bool>;

  ToggleButton() = default;
  ToggleButton(const ToggleButton& other)
      : Behaviour(other),
        isOn(other.isOn),
        onButton(other.onButton),
        offButton(other.offButton),
        buttonAnimation(other.buttonAnimation) {}
  HV_CLONEABLE(ToggleButton)

  bool IsOn() const { return isOn; }
  // A new value switches the toggle; the value it already has does nothing.
  void SetIsOn(bool value);
  // Shows the state without reporting a switch (a stored value shown, not a user's act).
  void SetIsOnWithoutNotify(bool value);

  /* TEMPLATE PARTS */
  engine::Button* OnButton() const { return onButton.Get(); }
  void SetOnButton(engine::Button* button) { onButton = button; }
  engine::Button* OffButton() const { return offButton.Get(); }
  void SetOffButton(engine::Button* button) { offButton = button; }
  ToggleButtonAnimation* ButtonAnimation() const { return buttonAnimation.Get(); }
  void SetButtonAnimation(ToggleButtonAnimation* animation) { buttonAnimation = animation; }

  // The new state on every switch, by a click or by SetIsOn.
  engine::Observable<bool> OnClickAsObservable();

  ToggleEvent onClick;

 protected:
  void OnStart() override;

 private:
  void Switch(bool state);
  void ShowButtons();

  bool isOn = false;
  engine::Ref<engine::Button> onButton;
  engine::Ref<engine::Button> offButton;
  engine::Ref<ToggleButtonAnimation> buttonAnimation;
};

}  // namespace hv
