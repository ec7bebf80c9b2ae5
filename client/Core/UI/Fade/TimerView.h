#pragma once
// TimerView: shows the world timer: hidden while the timer is inactive, its time in
// seconds with two decimals ("7.50") while it runs. TimerPresenter tells it what the
// TimerService holds.
//
//   auto* view = canvas->AddComponent<hv::TimerView>();
//   view->SetTimerText(label);
//   canvas->AddComponent<hv::TimerPresenter>()->Construct(view);
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

namespace hv {

class TimerView : public engine::Behaviour {
 public:
  TimerView() = default;
  TimerView(const TimerView& other) : engine::Behaviour(other), timerText_(other.timerText_) {}
  HV_CLONEABLE(TimerView)

  /* AUTHORED */
  void SetTimerText(engine::Label* label) { timerText_ = label; }

  void ShowActive(bool active);
  void ShowTime(float seconds);

 private:
  engine::Ref<engine::Label> timerText_;
};

}  // namespace hv
