#pragma once
// TimerView: shows the world timer of the TimerService: hidden while the timer is
// inactive, its time in seconds with two decimals ("7.50") while it runs.
//
//   canvas->AddComponent<hv::TimerView>()->SetTimerText(label);
//
// It follows the reactive values the service holds when the view starts; an area
// change makes a new scene, and with it a new view. Main thread only.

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

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Label> timerText_;
};

}  // namespace hv
