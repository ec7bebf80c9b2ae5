#pragma once
// TimerService: the world's one timer, shown by the in-world interface and driven by
// timer switches. It counts up or down by the frame's scaled delta while active; a
// count-down stops at 0 and stays there. Area changes call Init.
//
//   auto* timer = hv::ServiceLocator::Get<hv::TimerService>();
//   timer->SetTimerActive(true);
//   timer->SetTimer(30);
//   timer->StartTimer(1);          // count down
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"

#include <memory>

namespace hv {

class TimerService : public Service<TimerService>, public IDisposable {
 public:
  TimerService();
  ~TimerService() override;

  engine::Observable<float> TimeObservable() const { return time_->AsReadOnly(); }
  engine::Observable<bool> IsTimerActiveObservable() const { return isActive_->AsReadOnly(); }
  float Time() const { return time_->Value(); }
  bool IsTimerActive() const { return isActive_->Value(); }

  // A fresh, stopped timer at 0; subscribers of the old values hear nothing more.
  void Init();
  void SetTimerActive(bool isActive) { isActive_->SetValue(isActive); }
  // Stops the running timer, then sets the time.
  void SetTimer(float time);
  // True when a timer was running.
  bool StopTimer();
  // 0 counts up, 1 counts down, anything else runs without changing the time.
  void StartTimer(int timerType);

  void Dispose() override;

 private:
  std::unique_ptr<engine::ReactiveProperty<float>> time_;
  std::unique_ptr<engine::ReactiveProperty<bool>> isActive_;
  engine::Disposable timerDisposable_;
};

}  // namespace hv
