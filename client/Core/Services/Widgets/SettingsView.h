#pragma once
// SettingsView: a settings button that gives tap feedback and announces that the
// settings should open; the presenter listening decides what opens.

#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Button.h"

namespace hv {

class SettingsView : public engine::Behaviour {
 public:
  SettingsView() = default;
  SettingsView(const SettingsView& other) : engine::Behaviour(other), settingsButton_(other.settingsButton_) {}
  HV_CLONEABLE(SettingsView)

  void SetSettingsButton(engine::Button* button) { settingsButton_ = button; }
  engine::Observable<engine::Unit> OnOpenSettings() const { return onOpenSettings_.AsObservable(); }

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> settingsButton_;
  engine::Subject<engine::Unit> onOpenSettings_;
};

}  // namespace hv
