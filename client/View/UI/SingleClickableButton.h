#pragma once
// SingleClickableButton: a button that ignores clicks made while more than one
// finger touches the screen, and plays the common tap sound (effect 3) on a click.
// Main thread only.

#include "engine/UI/Button.h"

namespace hv {

class SingleClickableButton : public engine::Button {
 public:
  static constexpr int ClickSeId = 3;

  SingleClickableButton() = default;
  SingleClickableButton(const SingleClickableButton& other) = default;
  HV_CLONEABLE(SingleClickableButton)

  bool EnabledSe() const { return enabledSe; }
  void SetEnabledSe(bool on) { enabledSe = on; }

  // The sound plays also when the button is not interactable and so fires nothing.
  void OnPointerClick(engine::PointerEventData& e) override;

 private:
  bool enabledSe = true;
};

}  // namespace hv
