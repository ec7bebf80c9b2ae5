/*
 * Links an approval to the notice that follows it; the subscription is tied to the confirmation,
 * which the callback holds by reference.
 */
#include "Core/UI/Dialogs/LoginConfirmFlow.h"

#include "View/UI/DialogService.h"

namespace hv {

void LoginConfirmFlow::Wire(LoginConfirmDialog& confirm, DialogService* dialogs) {
  confirm.OnApproveAsObservable()
      .Subscribe([&confirm, dialogs](engine::Unit) { ApproveAsync(confirm, dialogs).Forget(); })
      .AddTo(&confirm);
}

engine::Task<void> LoginConfirmFlow::ApproveAsync(LoginConfirmDialog& confirm, DialogService* dialogs) {
  auto loading = dialogs->LoadDialogAsync<LoginConfirmedDialog>(nullptr, confirm.DestroyToken());
  LoginConfirmedDialog* notice = co_await loading;
  // A notice that came back null is skipped, and the confirmation still closes.
  if (notice) notice->Show();
  confirm.Close();
}

}  // namespace hv
