#pragma once
// DisplaySwitcher: switches a fader on or off at once and remembers the state.

#include "Core/Services/Widgets/EasyFadeUIView.h"

namespace hv {

class DisplaySwitcher : public engine::Behaviour {
 public:
  DisplaySwitcher() = default;
  DisplaySwitcher(const DisplaySwitcher& other) = default;
  HV_CLONEABLE(DisplaySwitcher)

  void SetTarget(EasyFadeUIView* target) { target_ = target; }
  void SetDisplayed(bool isDisplay);
  void ToggleDisplayed() { SetDisplayed(!isDisplayed_); }
  bool isDisplayed() const { return isDisplayed_; }

 protected:
  void OnStart() override;

 private:
  engine::Ref<EasyFadeUIView> target_;
  bool isDisplayed_ = false;
};

}  // namespace hv
