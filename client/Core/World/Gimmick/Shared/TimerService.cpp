/*
 * Runs the timer as a subscription to the frame loop, which itself marks the timer as running.
 * StartTimer ends the previous subscription first, so two never change the same time.
 */
#include "Core/World/Gimmick/Shared/TimerService.h"

#include "engine/Core/FrameLoop.h"

#include <algorithm>

namespace hv {

TimerService::TimerService()
    : time_(std::make_unique<engine::ReactiveProperty<float>>(0.f)),
      isActive_(std::make_unique<engine::ReactiveProperty<bool>>(false)) {}

// The frame callback captures this, so it must end before the members go.
TimerService::~TimerService() { StopTimer(); }

void TimerService::Init() {
  StopTimer();
  // Old subscribers keep the old values, which change no more.
  isActive_ = std::make_unique<engine::ReactiveProperty<bool>>(false);
  time_ = std::make_unique<engine::ReactiveProperty<float>>(0.f);
}

void TimerService::SetTimer(float time) {
  StopTimer();
  time_->SetValue(time);
}

bool TimerService::StopTimer() {
  // Read before Dispose, after which the answer would be lost.
  const bool running = !timerDisposable_.IsDisposed();
  timerDisposable_.Dispose();
  timerDisposable_ = {};
  return running;
}

void TimerService::StartTimer(int timerType) {
  StopTimer();
  timerDisposable_ = engine::Observables::EveryUpdate().Subscribe([this, timerType](int64_t) {
    if (!isActive_->Value()) return;
    const float dt = static_cast<float>(engine::Time::deltaTime());
    float t = time_->Value();
    if (timerType == 0) {
      t += dt;
    } else if (timerType == 1) {
      t -= dt;
    } else {
      return;
    }
    // Reaching 0 does not end the subscription, so StopTimer still returns true afterwards.
    time_->SetValue(std::max(t, 0.f));
  });
}

void TimerService::Dispose() { StopTimer(); }

}  // namespace hv
