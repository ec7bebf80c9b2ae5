#pragma once
// SoundSettingsLifetimeScope: on the sound-settings dialog's body, added last by the
// dialog's template; hands the dialog's presenter the app-wide services it uses when
// the dialog is built. Main thread only.

#include "Core/UI/VoiceChat/SoundSettingDialogPresenter.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class SoundSettingsLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& b) override { b.AddComponentFound<SoundSettingDialogPresenter>(); }
};

}  // namespace hv
