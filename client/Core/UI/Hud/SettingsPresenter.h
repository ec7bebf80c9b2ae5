#pragma once
// SettingsPresenter: opens the user-settings dialog each time the HUD's settings button
// asks (after the button's own tap feedback). The dialog's type is set in the scene.

#include "Core/Services/Widgets/SettingsView.h"
#include "View/UI/IDialogLoader.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>

namespace hv {

class SettingsPresenter : public engine::Behaviour {
 public:
  SettingsPresenter() = default;
  SettingsPresenter(const SettingsPresenter& other)
      : engine::Behaviour(other), settingsView_(other.settingsView_), settingsDialog_(other.settingsDialog_) {}
  HV_CLONEABLE(SettingsPresenter)

  void SetSettingsView(SettingsView* view) { settingsView_ = view; }
  void SetSettingsDialog(DialogType type) { settingsDialog_ = std::move(type); }

  // Loads the dialog, bound to the presenter, and shows it when one came.
  engine::Task<void> OpenAsync();

 protected:
  void OnStart() override;

 private:
  engine::Ref<SettingsView> settingsView_;
  std::optional<DialogType> settingsDialog_;
};

}  // namespace hv
