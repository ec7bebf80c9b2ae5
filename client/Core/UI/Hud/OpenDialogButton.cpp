#include "Core/UI/Hud/OpenDialogButton.h"


namespace hv {

void OpenDialogButton::OnStart() {
  if (devOnly_ && domains_->Domain().Environment() != AppEnvironment::Develop) return;
  if (!button_) return;
  button_->onClick.AddListener([this] { Open().Forget(); }).AddTo(this);
}

engine::Task<void> OpenDialogButton::Open() {
  if (!openDialog_) co_return;
  // No cancellation: the dialog belongs to the scene, not to this button.
  auto loading = dialogs_->LoadDialogAsync(*openDialog_, nullptr, {});
  IDialog* dialog = co_await loading;
  if (dialog) dialog->Show();
}

}  // namespace hv
