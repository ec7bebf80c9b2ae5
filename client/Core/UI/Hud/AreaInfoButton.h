#pragma once
// AreaInfoButton: the pair of buttons that show and hide the area information. It
// raises the choice of a press and shows the button of the other choice (Follow);
// AreaInfoPresenter stores the choice and has every pair and panel follow it.

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

namespace hv {

class AreaInfoButton : public engine::Behaviour {
 public:
  AreaInfoButton() = default;
  AreaInfoButton(const AreaInfoButton& other)
      : engine::Behaviour(other), showButton_(other.showButton_), hideButton_(other.hideButton_) {}
  HV_CLONEABLE(AreaInfoButton)

  void SetButtons(engine::Button* show, engine::Button* hide) {
    showButton_ = show;
    hideButton_ = hide;
  }
  // True for a press of the show button, false for the hide button.
  engine::Observable<bool> OnVisibleChosenAsObservable() const { return visibleChosen_.AsObservable(); }
  // Shows the hide button while the information is visible, else the show button.
  void Follow(bool visible);

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> showButton_;
  engine::Ref<engine::Button> hideButton_;
  engine::Subject<bool> visibleChosen_;
};

}  // namespace hv
