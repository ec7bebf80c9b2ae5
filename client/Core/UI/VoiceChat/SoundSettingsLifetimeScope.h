#pragma once
// SoundSettingsLifetimeScope: on the sound-settings dialog's body, added last by the
// dialog's template; hands the dialog's presenter and the parts under the body (the
// voice volume row) the app-wide services they use when the dialog is built, before
// the parts wake. Main thread only.

#include "Core/UI/VoiceChat/SoundSettingDialogPresenter.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class SoundSettingsLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
  void Configure(engine::ScopeBuilder& b) override { b.AddComponentFound<SoundSettingDialogPresenter>(); }
};

}  // namespace hv
