#pragma once
// SwitchMicStateView: the in-world mic button. It shows the muted or the open mic and
// announces each tap (after the tap feedback); the voice presenter decides what a tap
// does. Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

namespace hv {

class SwitchMicStateView : public engine::Behaviour {
 public:
  /* AUTHORED */
  void SetParts(engine::Button* button, engine::Image* unmuteMicImage, engine::Image* muteMicImage) {
    button_ = button;
    buttonUnmuteMicImage_ = unmuteMicImage;
    buttonMuteMicImage_ = muteMicImage;
  }

  void SetMuteState(bool isMute);
  void OnClickedSwitchMicStateButton();
  engine::Observable<engine::Unit> OnClickedSwitchMicStateButtonObservable() const {
    return onClicked_.AsObservable();
  }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Image> buttonUnmuteMicImage_;
  engine::Ref<engine::Image> buttonMuteMicImage_;
  engine::Subject<engine::Unit> onClicked_;
};

}  // namespace hv
