#pragma once
// SettingsPresenter: opens the user-settings dialog each time the HUD's settings button
// asks (after the button's own tap feedback). The dialog's type is set in the scene;
// the HUD's scope hands it the dialog service. Main thread only.

#include "Base/AppService.h"
#include "Core/Services/Widgets/SettingsView.h"
#include "View/UI/DialogService.h"
#include "View/UI/IDialogLoader.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <optional>

namespace hv {

class SettingsPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  SettingsPresenter() = default;
  SettingsPresenter(const SettingsPresenter& other)
      : engine::Behaviour(other),
        dialogs_(other.dialogs_),
        settingsView_(other.settingsView_),
        settingsDialog_(other.settingsDialog_) {}
  HV_CLONEABLE(SettingsPresenter)

  HV_INJECT(AppService<DialogService>)
  void Construct(DialogService* dialogs) { dialogs_ = dialogs; }

  void SetSettingsView(SettingsView* view) { settingsView_ = view; }
  void SetSettingsDialog(DialogType type) { settingsDialog_ = std::move(type); }

  // Loads the dialog, bound to the presenter, and shows it when one came.
  engine::Task<void> OpenAsync();

 protected:
  void OnStart() override;

 private:
  DialogService* dialogs_ = nullptr;
  engine::Ref<SettingsView> settingsView_;
  std::optional<DialogType> settingsDialog_;
};

}  // namespace hv
