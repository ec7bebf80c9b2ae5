#pragma once
// ApplicationBackgroundObserver: the one process-wide source of whether the app is
// in the background, fed by the app's pause, focus and quit events; notifications,
// video screens and switch gimmicks read or observe it. Main thread only.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/ReactiveProperty.h"
#include "engine/Scene/Component.h"

namespace hv {

class ApplicationBackgroundObserver : public engine::Behaviour {
 public:
  ApplicationBackgroundObserver() = default;

  // The observer of the running app; made by Initialize, which the app shell runs
  // before the first scene loads (and which runs here on first use otherwise).
  static ApplicationBackgroundObserver* Instance();
  // Makes the observer on an object named "ApplicationBackgroundObserver" that
  // survives scene loads. Runs once: later calls return the existing observer.
  static ApplicationBackgroundObserver* Initialize();

  bool IsBackground() const { return _isBackground.Value(); }
  // Hands each new subscriber the current value first, then every change.
  engine::Observable<bool> IsBackgroundObservable() const { return _isBackground.AsReadOnly(); }

 protected:
  void OnPause(bool paused) override { ChangeBackgroundStatus(paused); }
  void OnFocus(bool focused) override { ChangeBackgroundStatus(!focused); }
  void OnQuit() override { ChangeBackgroundStatus(true); }

 private:
  // Observers hear changes only.
  void ChangeBackgroundStatus(bool isBackground) { _isBackground.SetValue(isBackground); }

  engine::ReactiveProperty<bool> _isBackground{false};
};

}  // namespace hv
