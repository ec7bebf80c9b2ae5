/*
 * Runs a login confirmation in two dialogs. Approving in the first loads the second, shows it and
 * closes the first, while the other two buttons just close. Both dialogs vibrate on showing and on
 * closing, so the button handlers need no vibration of their own.
 */
#include "Core/Views/Dialogs/LoginConfirmDialog.h"

#include "AV/IVibrationService.h"
#include "Core/Service/Network/NetworkService.h"
#include "View/UI/DialogService.h"

namespace hv {
namespace {

void Selection() { ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection); }

}  // namespace

void LoginConfirmDialog::OnStart() {
  IsOutsideTouchCloseEnabled = false;
  Dialog::OnStart();
  if (auto* b = defaultCloseButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = disapprovalButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = approvalButton_.Get()) b->onClick.AddListener([this] { ApproveAsync().Forget(); });
}

void LoginConfirmDialog::Show() {
  Dialog::Show();
  Selection();
}

void LoginConfirmDialog::Close() {
  Dialog::Close();
  Selection();
}

engine::Task<void> LoginConfirmDialog::ApproveAsync() {
  // The destroy token ties the load to this dialog's lifetime.
  auto loading = ServiceLocator::Get<DialogService>()->LoadDialogAsync<LoginConfirmedDialog>(nullptr, DestroyToken());
  LoginConfirmedDialog* notice = co_await loading;
  // The load may yield null; this dialog then closes without a notice.
  if (notice) notice->Show();
  Close();
}

void LoginConfirmedDialog::OnStart() {
  IsOutsideTouchCloseEnabled = false;
  Dialog::OnStart();
  if (auto* b = defaultCloseButton_.Get()) b->onClick.AddListener([this] { Close(); });
  if (auto* b = mainButton_.Get()) {
    b->onClick.AddListener([this] {
      // Type and address are read at the click, so they can still be set after OnStart. The notice
      // closes whether or not a page was opened.
      if (mainButtonType == OpenUrlType) NetworkService::OpenURL(teamSelectUrl);
      Close();
    });
  }
}

void LoginConfirmedDialog::Show() {
  Dialog::Show();
  Selection();
}

void LoginConfirmedDialog::Close() {
  Dialog::Close();
  Selection();
}

}  // namespace hv
