#include "Core/UI/Dialogs/LoginConfirmFlow.h"

#include "Base/ServiceLocator.h"
#include "View/UI/DialogService.h"

namespace hv {

void LoginConfirmFlow::Wire(LoginConfirmDialog& confirm) {
  confirm.OnApproveAsObservable()
      .Subscribe([&confirm](engine::Unit) { ApproveAsync(confirm).Forget(); })
      .AddTo(&confirm);
}

engine::Task<void> LoginConfirmFlow::ApproveAsync(LoginConfirmDialog& confirm) {
  auto* dialogs = ServiceLocator::Get<DialogService>();
  auto loading = dialogs->LoadDialogAsync<LoginConfirmedDialog>(nullptr, confirm.DestroyToken());
  LoginConfirmedDialog* notice = co_await loading;
  if (notice) notice->Show();
  confirm.Close();
}

}  // namespace hv
