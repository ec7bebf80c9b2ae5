/*
 * Subscribes to the settings view's requests and answers each by loading the configured dialog and
 * showing it.
 */
#include "Core/UI/Hud/SettingsPresenter.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"

namespace hv {

void SettingsPresenter::OnStart() {
  if (!settingsView_) return;
  settingsView_->OnOpenSettings().Subscribe([this](const engine::Unit&) { OpenAsync().Forget(); }).AddTo(this);
}

engine::Task<void> SettingsPresenter::OpenAsync() {
  // Without a dialog type there is nothing to dereference below, so the request ends with a
  // warning.
  if (!settingsDialog_) {
    engine::Debug::LogWarning("settings: no settings dialog is set for this scene");
    co_return;
  }
  auto loading = dialogs_->LoadDialogAsync(*settingsDialog_, nullptr, DestroyToken());
  IDialog* dialog = co_await loading;
  if (dialog) dialog->Show();
}

}  // namespace hv
